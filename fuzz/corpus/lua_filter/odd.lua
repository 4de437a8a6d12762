merge(99, 2) set_mask(1e300, -1, 0/0) paint_open() paint_open() error({})
