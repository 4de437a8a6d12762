import numpy as np

from conftest import solid


def test_undo_and_redo_a_step(doc):
    doc.undo.set_budget(16)
    doc.undo.set_levels(10)
    before = solid((1, 2, 3, 255))
    after = solid((9, 9, 9, 255))
    doc.set_pixels(2, before)
    doc.undo.save()
    doc.set_pixels(2, after)
    doc.undo.save()
    assert doc.undo.can_undo and doc.undo.count == 2
    doc.undo.undo()
    assert (doc.get_pixels(2) == before).all()
    assert doc.undo.can_redo and doc.undo.redo_count == 1
    doc.undo.redo()
    assert (doc.get_pixels(2) == after).all()
    assert not doc.undo.can_redo


def test_the_mask_is_undone_too(doc):
    doc.undo.set_budget(16)
    doc.undo.set_levels(10)
    doc.mask.clear()
    doc.undo.save(pixels=False, mask=True)
    doc.mask.invert()
    doc.undo.save(pixels=False, mask=True)
    doc.undo.undo()
    assert (doc.mask.get() == 0xFFFF).all()


def test_an_automatic_budget_keeps_every_step(doc):
    doc.undo.set_budget(0)  # follows free memory: room for both
    doc.undo.set_levels(10)
    for grey in (1, 2):
        doc.set_pixels(2, solid((grey, grey, grey, 255)))
        doc.undo.save()
    assert doc.undo.count == 2
