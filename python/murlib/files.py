"""Image files through the engine's staging image."""
import os

import numpy as np

from ._core import MurlibError, call, packed, text
from ._lib import lib

_WITH_ALPHA = {".png", ".tga", ".tif"}


def read_image(path):
    """The picture in a file as a height x width x 4 uint8 array (RGBA32)."""
    if call(lib.MUR_ReadFromFile, text(os.fspath(path))) != 1:
        raise MurlibError(f"{path}: not a picture the engine reads")
    h, w = lib.MUR_GetNewRGBAHeight(), lib.MUR_GetNewRGBAWidth()
    out = np.empty((h, w, 4), np.uint8)
    call(lib.MUR_GetNewRGBA32, out.ctypes.data)
    return out


def write_image(path, image, dpi=96, extension=None):
    """Writes a uint8 array, RGBA (height x width x 4) or RGB (x 3). The format
    follows the extension (the path's by default): .png .tga .tif keep alpha;
    .bmp .jpg .gif .pcx .psd take RGB (an RGBA array's alpha is dropped)."""
    path = os.fspath(path)
    ext = (extension or os.path.splitext(path)[1]).lower()
    if not isinstance(image, np.ndarray) or image.ndim != 3 or image.shape[2] not in (3, 4):
        raise ValueError("expected a height x width x 3 or 4 uint8 array")
    h, w = image.shape[:2]
    if ext in _WITH_ALPHA and image.shape[2] == 4:
        packed(image, 4, (np.uint8,))
        written = call(lib.MUR_WriteToFileRGBA32, image.ctypes.data, w, h, text(path), text(ext), dpi)
    else:
        rgb = packed(np.ascontiguousarray(image[:, :, :3]), 3, (np.uint8,))
        written = call(lib.MUR_WriteToFileRGB24, rgb.ctypes.data, w, h, text(path), text(ext), dpi)
    if written != 1:
        raise MurlibError(f"{path}: cannot write the format {ext or '(no extension)'}")
