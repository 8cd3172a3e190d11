// The shared module VDAppLib.so is the core library linked whole; its only
// exported names are the entry points declared here.
#include "AppLibExport.h"
