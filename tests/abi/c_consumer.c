/* A plain C host: the public header compiles as C99 and links to the shared library. */
#include <murlib.h>
#include <stdio.h>
#include <string.h>

int main(void) {
  unsigned char px[4] = {255, 128, 0, 255};
  unsigned char back[4] = {0, 0, 0, 0};
  MUR_CreateImage(NULL, 1, 1, 16, 0);
  if (MUR_CreateLayer(2, 1, 1) != 1) return 1;
  MUR_SetLayer(2);
  MUR_LoadRGBA32(px, 4, 0);
  MUR_GetRGBA32(back, 4);
  MUR_DeleteImage();
  if (memcmp(px, back, 4) != 0) {
    fprintf(stderr, "round trip gave %u %u %u %u\n", back[0], back[1], back[2], back[3]);
    return 1;
  }
  MUR_SetLastError("c consumer");
  if (strcmp(MUR_GetLastError(), "c consumer") != 0) return 1;
  printf("c consumer ok\n");
  return 0;
}
