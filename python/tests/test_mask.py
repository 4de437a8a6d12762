import numpy as np
import pytest

from conftest import H, W, solid


def test_clear_invert_get_and_set(doc):
    doc.mask.clear()
    plane = doc.mask.get()
    assert plane.shape == (H, W) and plane.dtype == np.uint16
    assert (plane == 0xFFFF).all()
    doc.mask.invert()
    assert (doc.mask.get() == 0).all()
    values = np.arange(H * W, dtype=np.uint16).reshape(H, W)
    doc.mask.set(values)
    assert (doc.mask.get() == values).all()


def test_an_enabled_mask_holds_back_a_masked_load(doc):
    plane = np.full((H, W), 0xFFFF, np.uint16)
    plane[:, : W // 2] = 0  # the left half fully masked
    doc.mask.set(plane)
    doc.mask.enable()
    doc.set_pixels(2, solid((50, 60, 70, 255)), masked=True)
    px = doc.get_pixels(2)
    assert (px[:, : W // 2] == 0).all()
    assert (px[:, W // 2:] == (50, 60, 70, 255)).all()
    doc.mask.enable(False)


@pytest.mark.parametrize("bad", [
    np.zeros((H, W), np.uint8),
    np.zeros((H, W + 1), np.uint16),
    np.zeros((H, W * 2), np.uint16)[:, ::2],
])
def test_unusable_planes_raise(doc, bad):
    with pytest.raises(ValueError):
        doc.mask.set(bad)
