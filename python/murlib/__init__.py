"""murlib for Python: the painting engine over ctypes, images as numpy arrays.

    import murlib
    picture = murlib.read_image("photo.jpg")
    with murlib.Document.from_image(picture) as doc:   # the picture in layer 2
        doc.apply_effect("Gaussian Blur", amount1=300)
        murlib.write_image("blurred.png", doc.get_pixels(2))

The library named by MURLIB_LIBRARY is loaded when that is set, else the
installed libmurlib.so.1.
"""
from ._core import MurlibError
from ._lib import lib
from .document import SLOTS, Document, Mask, Undo
from .effects import effect_is_built, effect_names
from .files import read_image, write_image


def set_thread_count(count):
    """Threads one operation may use (0: one per core); the count in force."""
    return lib.MUR_SetThreadCount(count)


__all__ = ["Document", "Mask", "MurlibError", "SLOTS", "Undo", "effect_is_built", "effect_names",
           "read_image", "set_thread_count", "write_image"]
