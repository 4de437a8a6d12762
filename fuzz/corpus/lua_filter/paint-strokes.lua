-- Records a painting for the host to replay: for every cell of a grid, one
-- short stroke in the cell's mean colour, slanted by its brightness.
local cell = 40
paint_open(1234)
paint_brush_size(12)
paint_brush_opacity(80)
for y = cell / 2, height - 1, cell do
  for x = cell / 2, width - 1, cell do
    local r, g, b = get_rgb(x, y)
    local slant = get_value(x, y) * cell
    paint_brush_color(r, g, b)
    paint_stroke_start(x - cell / 3, y - slant / 3)
    for k = 0, 4 do
      paint_stroke_pos(x - cell / 3 + k * cell / 6, y - slant / 3 + k * slant / 6, 0.6 + k * 0.08)
    end
    paint_stroke_stop()
  end
end
paint_close()
