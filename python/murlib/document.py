"""The engine's one document: layers, pixels, the view, the mask, brushes and undo."""
import numpy as np

from ._core import MurlibError, call, packed, pixel_rows, text, writable
from ._lib import lib

SLOTS = 64

_open_document = None


def _slot(slot):
    if not 0 <= slot < SLOTS:
        raise ValueError(f"slot {slot} outside 0-{SLOTS - 1}")
    return slot


class Mask:
    """The selection mask: one 16-bit value per pixel, 0xFFFF lets edits through."""

    def __init__(self, doc):
        self._doc = doc

    def clear(self, level=0):
        """Fills the plane from a 16-bit grey level (0, black: edits pass everywhere)."""
        call(lib.MUR_ClearMask, level, level, level)

    def invert(self):
        call(lib.MUR_InvertMask)

    def enable(self, on=True):
        """While enabled, operations that go through the mask honour it."""
        call(lib.MUR_EnableMask, 1 if on else 0)

    def get(self, out=None):
        """The plane as a height x width uint16 array (into out when given)."""
        shape = (self._doc.height, self._doc.width)
        if out is None:
            out = np.empty(shape, np.uint16)
        elif out.dtype != np.uint16 or out.shape != shape or not out.flags.c_contiguous:
            raise ValueError(f"out must be a C-contiguous uint16 array of shape {shape}")
        if call(lib.MUR_GetMaskData16, writable(out).ctypes.data) == 0:
            raise MurlibError("no mask plane")
        return out

    def set(self, values):
        shape = (self._doc.height, self._doc.width)
        if not isinstance(values, np.ndarray) or values.dtype != np.uint16 or values.shape != shape \
                or not values.flags.c_contiguous:
            raise ValueError(f"expected a C-contiguous uint16 array of shape {shape}")
        if call(lib.MUR_SetMaskData16, values.ctypes.data) == 0:
            raise MurlibError("no mask plane")


class Undo:
    """The undo history of the current layer and the mask."""

    def set_levels(self, count):
        """Clears the history and keeps at most count steps (500 at most)."""
        call(lib.MUR_SetUndoLevels, count)

    def set_budget(self, megabytes):
        """The memory steps may take (0: follows the machine's free memory). The
        engine starts at a fixed 0, which keeps only the newest step."""
        call(lib.MUR_SetUndoMB, megabytes)

    def save(self, pixels=True, mask=False):
        """Records one step: the current layer's pixels, the mask, or both."""
        call(lib.MUR_SaveUndoBuffer, int(pixels), int(mask))

    def undo(self):
        call(lib.MUR_Undo)

    def redo(self):
        call(lib.MUR_Redo)

    @property
    def can_undo(self):
        return lib.MUR_CanUndo() != 0

    @property
    def can_redo(self):
        return lib.MUR_CanRedo() != 0

    @property
    def count(self):
        """Steps holding data, the redoable ones included."""
        return lib.MUR_GetUndoCount()

    @property
    def redo_count(self):
        return lib.MUR_GetRedoCount()


class Document:
    """The engine's document (there is one per process). Use as a context
    manager, or call close(); a new Document replaces an open one."""

    def __init__(self, width, height, max_brush_size=64):
        global _open_document
        if not (1 <= width <= 10000 and 1 <= height <= 10000):
            raise ValueError("width and height must be 1-10000")
        if _open_document is not None:
            _open_document.close()
        call(lib.MUR_CreateImage, None, width, height, max_brush_size, 0)
        self.width, self.height, self.max_brush_size = width, height, max_brush_size
        self._sizes = {}
        self.mask = Mask(self)
        self.undo = Undo()
        _open_document = self

    @classmethod
    def from_image(cls, image, slot=2, max_brush_size=64):
        """A document of the image's size with the image (RGBA, uint8 or uint16)
        in a layer of its own, made current and visible."""
        if not isinstance(image, np.ndarray) or image.ndim != 3:
            raise ValueError("expected a height x width x 4 array")
        doc = cls(image.shape[1], image.shape[0], max_brush_size)
        doc.create_layer(slot)
        doc.set_layer_options(slot)
        doc.select_layer(slot)
        doc.set_pixels(slot, image)
        return doc

    # -- lifecycle -----------------------------------------------------------

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    @property
    def closed(self):
        return _open_document is not self

    def close(self):
        """Releases every buffer of the document, the layers included."""
        global _open_document
        if _open_document is self:
            _open_document = None
            call(lib.MUR_DeleteImage)

    def _check_open(self):
        if self.closed:
            raise MurlibError("the document is closed")

    def resize(self, width, height, max_brush_size=None):
        """Re-creates the document-sized buffers at the new size; layers keep their pixels and size."""
        self._check_open()
        if not (1 <= width <= 10000 and 1 <= height <= 10000):
            raise ValueError("width and height must be 1-10000")
        brush = self.max_brush_size if max_brush_size is None else max_brush_size
        call(lib.MUR_NewSize, None, width, height, brush, 0)
        self.width, self.height, self.max_brush_size = width, height, brush

    # -- layers --------------------------------------------------------------

    def create_layer(self, slot, width=None, height=None):
        """Allocates the slot cleared (slot 1, the paper, white); document-sized by default."""
        self._check_open()
        w = self.width if width is None else width
        h = self.height if height is None else height
        if call(lib.MUR_CreateLayer, _slot(slot), w, h) != 1:
            raise MurlibError(f"cannot create a {w} x {h} layer in slot {slot}")
        self._sizes[slot] = (h, w)

    def delete_layer(self, slot):
        self._check_open()
        call(lib.MUR_DeleteLayer, _slot(slot))
        self._sizes.pop(slot, None)

    def select_layer(self, slot):
        """Makes the slot the current layer (the one paint and effects change)."""
        self._check_open()
        if _slot(slot) not in self._sizes:
            raise ValueError(f"slot {slot} holds no layer")
        call(lib.MUR_SetLayer, slot)

    @property
    def current_layer(self):
        return lib.MUR_GetLayerNum()

    @property
    def layer_count(self):
        return lib.MUR_GetLayerCount()

    def set_layer_options(self, slot, visible=True, alpha_locked=False, opacity=100, mode="Normal"):
        """Visibility, alpha lock, opacity in percent and the blend mode by name."""
        self._check_open()
        call(lib.MUR_SetLayerOptions, _slot(slot), int(visible), int(alpha_locked), opacity, text(mode))

    def layer_shape(self, slot):
        """(height, width) of a layer this document created."""
        try:
            return self._sizes[_slot(slot)]
        except KeyError:
            raise ValueError(f"slot {slot} holds no layer") from None

    # -- pixels --------------------------------------------------------------

    def set_pixels(self, slot, image, x=0, y=0, masked=False):
        """Loads an RGBA image into the layer. uint8: at (x, y), clipped, through
        the mask when masked; uint16: the whole layer at full precision (the
        part inside the document)."""
        self._check_open()
        h, w = self.layer_shape(slot)
        if isinstance(image, np.ndarray) and image.dtype == np.uint16:
            stride = pixel_rows(image, 4, (np.uint16,), (h, w))
            call(lib.MUR_SetRGBA64Layer, image.ctypes.data, stride, slot)
        else:
            stride = pixel_rows(image, 4, (np.uint8,))
            call(lib.MUR_LoadRGBA32Layer, image.ctypes.data, stride, slot, x, y,
                 image.shape[1], image.shape[0], int(masked))

    def get_pixels(self, slot, dtype=np.uint8, out=None):
        """The layer as a height x width x 4 array of uint8 (RGBA32) or uint16
        (RGBA64), into out when given (any packed-row array of the layer's size)."""
        self._check_open()
        h, w = self.layer_shape(slot)
        if out is None:
            out = np.empty((h, w, 4), dtype)
        stride = pixel_rows(writable(out), 4, shape=(h, w))
        if (h, w) != (self.height, self.width):
            # The whole-layer gets take document-sized layers only.
            wide = out if out.dtype == np.uint16 else np.empty((h, w, 4), np.uint16)
            call(lib.MUR_GetRGBA64LayerRect, wide.ctypes.data, wide.strides[0], slot, 0, 0, w, h)
            if wide is not out:
                np.right_shift(wide, 8, out=out, casting="unsafe")
            return out
        fn = lib.MUR_GetRGBA64Layer if out.dtype == np.uint16 else lib.MUR_GetRGBA32Layer
        call(fn, out.ctypes.data, stride, slot)
        return out

    # -- view ----------------------------------------------------------------

    def render(self, x=0, y=0, width=None, height=None):
        """The visible layers composited at 1:1 as a height x width x 3 RGB array."""
        self._check_open()
        w = self.width - x if width is None else width
        h = self.height - y if height is None else height
        if w <= 0 or h <= 0:
            raise ValueError("empty area")
        bgr = np.zeros((h, w, 3), np.uint8)
        lib.MUR_SetScale(1, 1.0)
        lib.MUR_SetViewSize(w, h)
        call(lib.MUR_Render, bgr.ctypes.data, w * 3, x, y, w, h)
        return np.ascontiguousarray(bgr[:, :, ::-1])

    # -- brush and dabs ------------------------------------------------------

    def set_brush(self, size, shape_strength=1.0, alpha=100, density=256, rim_softness=0,
                  inverted=False, shape="", grit_texture=""):
        """A simple tool: size, tip hardness (shape_strength 0-1), rim, opacity
        in percent and grit density (256: every pixel of the tip)."""
        call(lib.MUR_SetSize, size)
        call(lib.MUR_SetTool, float(shape_strength), 0, 0, 0, rim_softness, 0, 0, 0, 0, 0, 0,
             int(inverted), 0, text(grit_texture), text(shape), 0)
        call(lib.MUR_SetScaleSize, size)
        call(lib.MUR_SetAlpha, alpha)
        call(lib.MUR_SetDensity, density)

    def begin_stroke(self, opacity=100, mode="Normal"):
        """Creates the paint layer: dabs go into it until merge_stroke."""
        self._check_open()
        call(lib.MUR_CreatePaintLayer, opacity, text(mode))

    def dab(self, x, y, colour):
        """Stamps one dab of (red, green, blue) 0-255 centred at (x, y)."""
        self._check_open()
        r, g, b = colour
        call(lib.MUR_DrawDabGrit, x, y, r << 8, g << 8, b << 8)

    def merge_stroke(self, slot=None):
        """Blends the paint layer into the slot (the current layer by default) and clears it."""
        self._check_open()
        call(lib.MUR_MergePaintLayer, self.current_layer if slot is None else _slot(slot))

    # -- effects -------------------------------------------------------------

    def apply_effect(self, name, seed=0, path="", colour=(0, 0, 0), **settings):
        """Runs an effect of the menu on the current layer, within the mask.
        Settings by keyword: amount1-amount6, option1, option2, switch1-switch6."""
        from .effects import run_effect
        self._check_open()
        run_effect(name, seed, path, colour, settings)
