#include "common/folder_ops.h"
