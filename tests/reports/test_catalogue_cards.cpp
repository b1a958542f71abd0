#include "demo_reports.h"
