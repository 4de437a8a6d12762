"""The effects menu."""
from ._core import MurlibError, call, text
from ._lib import lib

_SETTINGS = [f"amount{i}" for i in range(1, 7)] + ["option1", "option2"] + [f"switch{i}" for i in range(1, 7)]


def effect_names():
    """Every name of the menu, in the engine's order."""
    return [lib.MUR_EffectName(i).decode("utf-8") for i in range(lib.MUR_EffectCount())]


def effect_is_built(name):
    """Whether the name runs an effect in this build."""
    return lib.MUR_EffectIsBuilt(text(name)) != 0


def run_effect(name, seed=0, path="", colour=(0, 0, 0), settings=None):
    """MUR_IPLImageProcess on the current layer, with the RGBA32 work buffers it
    reads and writes allocated around the call."""
    settings = dict(settings or {})
    unknown = set(settings) - set(_SETTINGS)
    if unknown:
        raise TypeError(f"unknown effect settings: {', '.join(sorted(unknown))}")
    if not effect_is_built(name):
        raise ValueError(f"no effect named {name!r} in this build")
    values = [int(settings.get(k, 0)) for k in _SETTINGS]
    red, green, blue = colour
    call(lib.MUR_IPLAllocSrcBuffer32)
    try:
        call(lib.MUR_IPLAllocDstBuffer32)
        ran = call(lib.MUR_IPLImageProcess, 0, text(name), seed, *values, red, green, blue, text(path))
    finally:
        lib.MUR_IPLFreeSrcBuffer32()
        lib.MUR_IPLFreeDstBuffer32()
    if ran != 1:
        raise MurlibError(f"effect {name!r} did not run (no current layer?)")
