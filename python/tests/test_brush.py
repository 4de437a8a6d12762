import numpy as np

from conftest import H, W


def test_a_dab_goes_into_the_stroke_and_merges_into_the_layer(doc):
    doc.set_brush(6)
    doc.begin_stroke()
    doc.dab(W // 2, H // 2, (20, 40, 200))
    assert doc.get_pixels(2).sum() == 0  # still in the paint layer
    assert tuple(doc.render()[H // 2, W // 2]) == (20, 40, 200)
    doc.merge_stroke()
    px = doc.get_pixels(2)
    assert tuple(px[H // 2, W // 2]) == (20, 40, 200, 255)
    assert px[0, 0, 3] == 0 and px[H - 1, W - 1, 3] == 0  # only under the tip


def test_opacity_weakens_the_dab(doc):
    doc.set_brush(6, alpha=50)
    doc.begin_stroke()
    doc.dab(W // 2, H // 2, (0, 0, 0))
    doc.merge_stroke(2)
    alpha = doc.get_pixels(2)[H // 2, W // 2, 3]
    assert 0 < alpha < 255
