import numpy as np
import pytest

import murlib

W, H = 24, 16


@pytest.fixture
def doc():
    """A small document: white paper in slot 1, an empty visible layer in slot 2, current."""
    with murlib.Document(W, H, max_brush_size=16) as d:
        d.create_layer(1)
        d.set_layer_options(1)
        d.create_layer(2)
        d.set_layer_options(2)
        d.select_layer(2)
        yield d


def solid(colour, dtype=np.uint8, shape=(H, W)):
    return np.tile(np.array(colour, dtype), shape + (1,))
