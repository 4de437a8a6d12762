import numpy as np
import pytest

import murlib
from murlib._core import call
from murlib._lib import lib
from conftest import H, W, solid


def test_the_menu_lists_its_names():
    names = murlib.effect_names()
    assert len(names) == lib.MUR_EffectCount() and "Negative" in names
    assert murlib.effect_is_built("Negative")
    assert not murlib.effect_is_built("No Such Effect")


def test_negative_inverts_the_colour_and_keeps_alpha(doc):
    doc.set_pixels(2, solid((10, 100, 250, 255)))
    doc.apply_effect("Negative")
    assert (doc.get_pixels(2) == (245, 155, 5, 255)).all()


def test_settings_by_keyword_reach_the_effect(doc):
    picture = solid((0, 0, 0, 255))
    picture[:, W // 2:] = (255, 255, 255, 255)
    doc.set_pixels(2, picture.copy())
    doc.apply_effect("Gaussian Blur", amount1=200)
    assert not (doc.get_pixels(2) == picture).all()


def test_unknown_names_and_settings_raise(doc):
    with pytest.raises(ValueError):
        doc.apply_effect("No Such Effect")
    with pytest.raises(TypeError):
        doc.apply_effect("Negative", amount7=1)


def test_a_failure_text_becomes_murlib_error():
    with pytest.raises(murlib.MurlibError, match="IPLImageProc Excpt"):
        call(lib.MUR_SetLastError, b"IPLImageProc Excpt")
    assert lib.MUR_GetLastError() == b""
    call(lib.MUR_GetLayerNum)  # a clean call raises nothing
