#include "processor/MurloProcessor.h"

// Snapshots arrive with the saved state; until then recalling one changes nothing.
void MurloProcessor::recallSnapshot (int) {}
