import numpy as np
import pytest

import murlib
from conftest import solid


def test_png_keeps_rgba(tmp_path):
    rng = np.random.default_rng(3)
    picture = rng.integers(0, 256, (7, 9, 4), dtype=np.uint8)
    murlib.write_image(tmp_path / "p.png", picture)
    assert (murlib.read_image(tmp_path / "p.png") == picture).all()


def test_rgb_formats_drop_alpha(tmp_path):
    picture = solid((10, 20, 30, 128), shape=(5, 6))
    murlib.write_image(tmp_path / "p.bmp", picture)
    back = murlib.read_image(tmp_path / "p.bmp")
    assert back.shape == (5, 6, 4)
    assert (back == (10, 20, 30, 255)).all()


def test_a_picture_through_an_effect(tmp_path):
    murlib.write_image(tmp_path / "in.jpg", solid((0, 0, 0, 255), shape=(12, 20)))
    picture = murlib.read_image(tmp_path / "in.jpg")
    with murlib.Document.from_image(picture) as doc:
        assert doc.current_layer == 2 and (doc.get_pixels(2) == picture).all()
        doc.apply_effect("Negative")
        murlib.write_image(tmp_path / "out.png", doc.get_pixels(2))
    assert (murlib.read_image(tmp_path / "out.png")[..., :3] == 255 - picture[..., :3]).all()


def test_unreadable_and_unwritable_files_raise(tmp_path):
    (tmp_path / "junk.png").write_bytes(b"not a picture")
    with pytest.raises(murlib.MurlibError):
        murlib.read_image(tmp_path / "junk.png")
    with pytest.raises(murlib.MurlibError):
        murlib.read_image(tmp_path / "missing.png")
    with pytest.raises(murlib.MurlibError):
        murlib.write_image(tmp_path / "p.xyz", solid((0, 0, 0, 255), shape=(2, 2)))
    assert not (tmp_path / "p.xyz").exists()
    with pytest.raises(ValueError):
        murlib.write_image(tmp_path / "p.png", np.zeros((2, 2, 4), np.uint16))
