#include "Exciters.h"

const ExciterDef exciterTable[exciterCount] = {
    { "HAMMARE", 0.0f, 0.0f, 0, 0.0f },
    { "GUMMI", 6.0f, 0.0f, 0, 0.0f },
    { "FILT", 10.0f, 0.05f, 0, 0.0f },
    { "NAGEL", 0.08f, 0.5f, 0, 0.0f },
    { "BORSTE", 15.0f, 1.0f, 0, 0.0f },
    { "STEN", 1.2f, 0.35f, 0, 0.0f },
    { "PINNE", 0.4f, 0.1f, 0, 0.0f },
    { "FINGER", 3.0f, 0.15f, 0, 0.0f },
    { "STUDS", 0.3f, 0.05f, 3, 38.0f },
    { "SKRAP", 30.0f, 1.0f, 0, 0.0f },
};

const char* const hammerNames[hammerPointCount] = { "TRÄ", "BAKELIT", "STÅL", "LUFT" };
const float hammerContactMs[hammerPointCount] = { 2.0f, 0.6f, 0.15f, 4.0f };
const float hammerNoise[hammerPointCount] = { 0.0f, 0.15f, 0.0f, 1.0f };

const char* const materialNames[materialCount] = { "TRÄ", "KERAMIK", "METALL", "GLAS" };
