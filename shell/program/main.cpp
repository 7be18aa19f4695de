// Tavelion's entry point. It runs from the installation folder, which holds every data folder.
#include "shell/tavelion_app.h"

wxIMPLEMENT_APP(CTavelionApp);
