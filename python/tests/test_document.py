import pytest

import murlib


def test_context_manager_opens_and_closes():
    with murlib.Document(8, 6) as d:
        assert (d.width, d.height) == (8, 6) and not d.closed
    assert d.closed
    with pytest.raises(murlib.MurlibError):
        d.create_layer(2)


def test_a_new_document_replaces_the_open_one():
    first = murlib.Document(8, 6)
    second = murlib.Document(4, 4)
    assert first.closed and not second.closed
    first.close()  # closing the replaced one leaves the new one alone
    second.create_layer(2)
    assert second.layer_shape(2) == (4, 4)
    second.close()


@pytest.mark.parametrize("w, h", [(0, 5), (5, 0), (10001, 5), (-1, -1)])
def test_sizes_outside_the_document_range_raise(w, h):
    with pytest.raises(ValueError):
        murlib.Document(w, h)


def test_resize_keeps_the_layers(doc):
    doc.resize(40, 30)
    assert (doc.width, doc.height) == (40, 30)
    assert doc.render().shape == (30, 40, 3)
    assert doc.layer_count == 2
