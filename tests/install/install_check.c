/* A program built against an install tree alone: the installed header, the installed library
   loaded by its soname from the installed lib folder. It prints the plug-in's name and kind and
   what _GetScore answers without a window.
   Usage: install_check LIBRARY */
#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

#include <vondrel_plugin.h>

int main(int argc, char **argv) {
  void *lib;
  TPluginInfo info;
  TContestData data;
  VondrelProc getInfo, getScore;
  if (argc != 2) return 2;
  lib = dlopen(argv[1], RTLD_NOW);
  if (lib == NULL) {
    printf("cannot load: %s\n", dlerror());
    return 1;
  }
  /* dlsym gives an object pointer; the copy makes it the function pointer it is. */
  {
    void *p = dlsym(lib, VONDREL_GETINFO), *q = dlsym(lib, VONDREL_GETSCORE);
    if (p == NULL || q == NULL) return 1;
    memcpy(&getInfo, &p, sizeof getInfo);
    memcpy(&getScore, &q, sizeof getScore);
  }
  memset(&info, 0, sizeof info);
  VondrelGetInfo(getInfo, &info);
  memset(&data, 0, sizeof data);
  printf("%.*s|%d|%.*s|%d|%d\n", info.PluginName.Length, info.PluginName.Chars, info.PluginValue,
         info.PluginKind.Length, info.PluginKind.Chars, info.KindValue, VondrelGetScore(getScore, &data));
  dlclose(lib);
  return 0;
}
