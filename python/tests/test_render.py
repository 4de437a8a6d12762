import numpy as np
import pytest

from conftest import H, W, solid


def test_render_gives_rgb_in_order(doc):
    doc.set_pixels(2, solid((200, 100, 50, 255)))
    view = doc.render()
    assert view.shape == (H, W, 3) and view.dtype == np.uint8
    assert (view == (200, 100, 50)).all()


def test_render_of_an_area(doc):
    picture = solid((0, 0, 0, 0))
    picture[2:5, 3:7] = (10, 20, 30, 255)
    doc.set_pixels(2, picture)
    view = doc.render(3, 2, 4, 3)
    assert view.shape == (3, 4, 3) and (view == (10, 20, 30)).all()


def test_an_empty_area_raises(doc):
    with pytest.raises(ValueError):
        doc.render(W, 0)
