import numpy as np
import pytest

import murlib
from conftest import H, W, solid


def test_create_select_and_delete(doc):
    assert doc.current_layer == 2 and doc.layer_count == 2
    doc.create_layer(5, 8, 4)
    assert doc.layer_shape(5) == (4, 8)
    doc.select_layer(5)
    assert doc.current_layer == 5
    doc.delete_layer(5)
    assert doc.layer_count == 2
    with pytest.raises(ValueError):
        doc.select_layer(5)


def test_paper_is_white_and_new_layers_are_clear(doc):
    assert (doc.get_pixels(1) == 255).all()
    assert (doc.get_pixels(2) == 0).all()


@pytest.mark.parametrize("slot", [-1, 64, 1000])
def test_slots_outside_the_table_raise(doc, slot):
    with pytest.raises(ValueError):
        doc.create_layer(slot)


def test_a_layer_larger_than_any_document_is_refused(doc):
    with pytest.raises(murlib.MurlibError):
        doc.create_layer(3, 10001, 2)


def test_options_steer_the_view(doc):
    doc.set_pixels(2, solid((0, 0, 255, 255)))
    assert tuple(doc.render()[0, 0]) == (0, 0, 255)
    doc.set_layer_options(2, opacity=50)
    assert tuple(doc.render()[0, 0]) not in [(0, 0, 255), (255, 255, 255)]
    doc.set_layer_options(2, visible=False)
    assert tuple(doc.render()[0, 0]) == (255, 255, 255)
