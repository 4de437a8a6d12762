/*
 * Exits with 0 only if one created layer is counted through the public header.
 */
#include <murlib.h>
#include <stdio.h>

int main(void) {
  MUR_CreateImage(NULL, 8, 8, 8, 0);
  int ok = MUR_CreateLayer(1, 8, 8) == 1 && MUR_GetLayerCount() == 1;
  MUR_DeleteImage();
  printf("installed consumer %s\n", ok ? "ok" : "FAILED");
  return ok ? 0 : 1;
}
