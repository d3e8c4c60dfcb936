#pragma once
// The store's file by hand, beside the store's own API: for the tests, benchmarks and fuzz targets
// that make a file as another program (or an older or newer one) would leave it, hold its lock as
// another program would, or read its rows to see what was really written. The program's own files
// reach the store through its API only (the build refuses the wrapper anywhere else).
#include "store/Sqlite.h"
