// fuzz_make_seeds FOLDER: writes the seed corpora of the fuzz targets (MakeSeeds.cpp).
#include "Targets.h"

int main (int argc, char** argv)
{
    return fuzz::makeSeeds (argc, argv);
}
