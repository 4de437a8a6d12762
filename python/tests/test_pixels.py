import numpy as np
import pytest

from conftest import H, W, solid


def test_rgba32_round_trip(doc):
    rng = np.random.default_rng(1)
    picture = rng.integers(0, 256, (H, W, 4), dtype=np.uint8)
    doc.set_pixels(2, picture)
    assert (doc.get_pixels(2) == picture).all()
    # 8-bit values are stored as v * 256
    assert (doc.get_pixels(2, np.uint16) == picture.astype(np.uint16) * 256).all()


def test_rgba64_round_trip_is_exact_and_rgba32_takes_the_high_byte(doc):
    rng = np.random.default_rng(2)
    picture = rng.integers(0, 65536, (H, W, 4), dtype=np.uint16)
    doc.set_pixels(2, picture)
    assert (doc.get_pixels(2, np.uint16) == picture).all()
    assert (doc.get_pixels(2) == (picture >> 8)).all()


def test_load_at_an_offset_is_clipped(doc):
    doc.set_pixels(2, solid((9, 8, 7, 255), shape=(4, 4)), x=W - 2, y=H - 2)
    px = doc.get_pixels(2)
    assert (px[H - 2:, W - 2:] == (9, 8, 7, 255)).all()
    assert px[:H - 2].sum() == 0 and px[:, :W - 2].sum() == 0


def test_row_strided_views_pass_without_a_copy(doc):
    big = np.zeros((H, W + 10, 4), np.uint8)
    view = big[:, 5:5 + W]
    view[...] = (1, 2, 3, 4)
    doc.set_pixels(2, view)
    out_big = np.zeros_like(big)
    out = doc.get_pixels(2, out=out_big[:, 3:3 + W])
    assert out.base is out_big
    assert (out_big[:, 3:3 + W] == (1, 2, 3, 4)).all() and out_big[:, :3].sum() == 0


@pytest.mark.parametrize("bad", [
    np.zeros((H, W, 4), np.float32),
    np.zeros((H, W, 3), np.uint8),
    np.zeros((H, W), np.uint8),
    np.zeros((H, W * 2, 4), np.uint8)[:, ::2],
    np.zeros((H, W, 8), np.uint8)[:, :, ::2],
    np.zeros((H, W - 1, 4), np.uint16),
])
def test_unusable_arrays_raise(doc, bad):
    with pytest.raises(ValueError):
        doc.set_pixels(2, bad)


def test_a_read_only_output_raises(doc):
    out = np.zeros((H, W, 4), np.uint8)
    out.flags.writeable = False
    with pytest.raises(ValueError):
        doc.get_pixels(2, out=out)


def test_layers_of_their_own_size(doc):
    doc.create_layer(7, 5, 3)
    picture = solid((1, 2, 3, 4), shape=(3, 5))
    doc.set_pixels(7, picture)
    assert doc.get_pixels(7).shape == (3, 5, 4)
    assert (doc.get_pixels(7) == picture).all()
