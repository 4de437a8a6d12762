"""Loads libmurlib and declares the C signature of every function the binding calls."""
import ctypes
import os

from ctypes import c_char_p, c_float, c_int32, c_void_p

_LIBRARY_NAME = "libmurlib.so.1"

# name: (result type, argument types). Every pointer to pixels is a void *.
_SIGNATURES = {
    # document, last error
    "MUR_CreateImage": (None, [c_void_p, c_int32, c_int32, c_int32, c_int32]),
    "MUR_NewSize": (None, [c_void_p, c_int32, c_int32, c_int32, c_int32]),
    "MUR_DeleteImage": (None, []),
    "MUR_SetLastError": (None, [c_char_p]),
    "MUR_GetLastError": (c_char_p, []),
    "MUR_SetThreadCount": (c_int32, [c_int32]),
    # layers
    "MUR_CreateLayer": (c_int32, [c_int32, c_int32, c_int32]),
    "MUR_DeleteLayer": (None, [c_int32]),
    "MUR_SetLayer": (None, [c_int32]),
    "MUR_GetLayerNum": (c_int32, []),
    "MUR_GetLayerCount": (c_int32, []),
    "MUR_SetLayerOptions": (None, [c_int32, c_int32, c_int32, c_int32, c_char_p]),
    # pixels
    "MUR_LoadRGBA32Layer": (None, [c_void_p, c_int32, c_int32, c_int32, c_int32, c_int32, c_int32, c_int32]),
    "MUR_SetRGBA64Layer": (None, [c_void_p, c_int32, c_int32]),
    "MUR_GetRGBA32Layer": (None, [c_void_p, c_int32, c_int32]),
    "MUR_GetRGBA64Layer": (None, [c_void_p, c_int32, c_int32]),
    "MUR_GetRGBA64LayerRect": (None, [c_void_p, c_int32, c_int32, c_int32, c_int32, c_int32, c_int32]),
    # view
    "MUR_Render": (None, [c_void_p, c_int32, c_int32, c_int32, c_int32, c_int32]),
    "MUR_SetScale": (None, [c_int32, c_float]),
    "MUR_SetViewSize": (None, [c_int32, c_int32]),
    "MUR_EnableMask": (None, [c_int32]),
    # mask plane
    "MUR_ClearMask": (c_int32, [c_int32, c_int32, c_int32]),
    "MUR_InvertMask": (c_int32, []),
    "MUR_GetMaskData16": (c_int32, [c_void_p]),
    "MUR_SetMaskData16": (c_int32, [c_void_p]),
    # brush set-up and dabs
    "MUR_SetSize": (None, [c_int32]),
    "MUR_SetScaleSize": (None, [c_int32]),
    "MUR_SetAlpha": (None, [c_int32]),
    "MUR_SetDensity": (None, [c_int32]),
    "MUR_SetTool": (None, [c_float] + [c_int32] * 12 + [c_char_p, c_char_p, c_int32]),
    "MUR_CreatePaintLayer": (None, [c_int32, c_char_p]),
    "MUR_DrawDabGrit": (None, [c_int32] * 5),
    "MUR_MergePaintLayer": (None, [c_int32]),
    # undo
    "MUR_SetUndoLevels": (None, [c_int32]),
    "MUR_SetUndoMB": (None, [c_int32]),
    "MUR_SaveUndoBuffer": (None, [c_int32, c_int32]),
    "MUR_Undo": (None, []),
    "MUR_Redo": (None, []),
    "MUR_CanUndo": (c_int32, []),
    "MUR_CanRedo": (c_int32, []),
    "MUR_GetUndoCount": (c_int32, []),
    "MUR_GetRedoCount": (c_int32, []),
    # effects menu and its work buffers
    "MUR_IPLImageProcess": (c_int32, [c_int32, c_char_p] + [c_int32] * 18 + [c_char_p]),
    "MUR_EffectCount": (c_int32, []),
    "MUR_EffectName": (c_char_p, [c_int32]),
    "MUR_EffectIsBuilt": (c_int32, [c_char_p]),
    "MUR_IPLAllocSrcBuffer32": (None, []),
    "MUR_IPLAllocDstBuffer32": (None, []),
    "MUR_IPLFreeSrcBuffer32": (None, []),
    "MUR_IPLFreeDstBuffer32": (None, []),
    # files and the staging image
    "MUR_ReadFromFile": (c_int32, [c_char_p]),
    "MUR_GetNewRGBAWidth": (c_int32, []),
    "MUR_GetNewRGBAHeight": (c_int32, []),
    "MUR_GetNewRGBA32": (None, [c_void_p]),
    "MUR_DeleteNewRGBA": (None, []),
    "MUR_WriteToFileRGBA32": (c_int32, [c_void_p, c_int32, c_int32, c_char_p, c_char_p, c_int32]),
    "MUR_WriteToFileRGB24": (c_int32, [c_void_p, c_int32, c_int32, c_char_p, c_char_p, c_int32]),
}


def _load():
    path = os.environ.get("MURLIB_LIBRARY") or _LIBRARY_NAME
    lib = ctypes.CDLL(path)
    for name, (restype, argtypes) in _SIGNATURES.items():
        fn = getattr(lib, name)
        fn.restype = restype
        fn.argtypes = argtypes
    return lib


lib = _load()
