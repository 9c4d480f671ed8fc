#include "pictures/pictures.h"
bool WritePictures(const std::string&) { return false; }
