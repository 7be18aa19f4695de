#pragma once

// Copies every model file (*.x) of the models folder (tavelion/models/) into the mesh-data folder
// (common/meshdata/) when its copy there is missing or older, through the model-file byte exchange. Run
// once at start-up before any model is loaded; a missing folder installs nothing.
void InstallModelFiles();

// Writes the exchanged bytes of `source` as `target`, through a temporary file renamed over the old copy,
// so a failed copy leaves the old one as it was. False when nothing was written.
bool CopyModelFile(const char* source, const char* target);
