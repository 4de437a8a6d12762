"""The error check every wrapper goes through, and the checks on numpy arrays."""
import numpy as np

from ._lib import lib


class MurlibError(Exception):
    """An engine operation left a failure text in the last-error buffer."""


def text(value):
    """A str argument as the bytes the engine takes (None stays None)."""
    return None if value is None else value.encode("utf-8")


def call(fn, *args):
    """Calls fn with a cleared last error; raises MurlibError when it leaves one."""
    lib.MUR_SetLastError(b"")
    result = fn(*args)
    error = lib.MUR_GetLastError()
    if error:
        lib.MUR_SetLastError(b"")
        raise MurlibError(error.decode("utf-8", "replace"))
    return result


_DTYPES = (np.uint8, np.uint16)


def pixel_rows(arr, channels, dtypes=_DTYPES, shape=None):
    """Checks an image array (height x width x channels) whose pixels lie packed
    within each row; rows may be any positive number of bytes apart, so a view
    of part of a larger array passes without a copy. Returns the row stride."""
    if not isinstance(arr, np.ndarray):
        raise ValueError("expected a numpy array")
    if arr.dtype.type not in dtypes:
        raise ValueError(f"dtype {arr.dtype} not one of {[np.dtype(d).name for d in dtypes]}")
    if arr.ndim != 3 or arr.shape[2] != channels:
        raise ValueError(f"expected shape (height, width, {channels}), got {arr.shape}")
    if shape is not None and arr.shape[:2] != tuple(shape):
        raise ValueError(f"expected {shape[0]} x {shape[1]} pixels, got {arr.shape[0]} x {arr.shape[1]}")
    item = arr.dtype.itemsize
    if arr.strides[2] != item or arr.strides[1] != item * channels or arr.strides[0] < item * channels * arr.shape[1]:
        raise ValueError("pixel rows must be packed (C-contiguous within each row)")
    if arr.shape[0] * arr.shape[1] == 0:
        raise ValueError("empty image")
    return arr.strides[0]


def packed(arr, channels, dtypes=_DTYPES, shape=None):
    """As pixel_rows, for calls that take no stride: the whole array C-contiguous."""
    pixel_rows(arr, channels, dtypes, shape)
    if not arr.flags.c_contiguous:
        raise ValueError("array must be C-contiguous")
    return arr


def writable(arr):
    if not arr.flags.writeable:
        raise ValueError("output array is read-only")
    return arr
