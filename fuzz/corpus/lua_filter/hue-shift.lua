-- Hue shift: slider 1 turns every hue by up to a full circle, slider 2
-- scales the saturation (500 keeps it); flag 1 leaves masked-out pixels.
local turn = sliderVal1 * 360
local saturation = sliderVal2 * 2
for y = bound_y0, bound_y1 do
  for x = bound_x0, bound_x1 do
    if not flagVal1 or get_mask(x, y) > 0 then
      local h, s, l = get_hsl(x, y)
      set_hsl(x, y, (h + turn) % 360, s * saturation, l)
    end
  end
  if y % 64 == 0 and is_escape() == 1 then error("stopped by the user", 0) end
end
