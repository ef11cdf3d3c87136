// The black-box helpers of the application's X tests, built into this
// folder's program too.
#include "app_x11/PebraUnderX.cpp"
