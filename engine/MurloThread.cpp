#include "engine/MurloThread.h"
#include "processor/MurloProcessor.h"

MurloThread::MurloThread (MurloProcessor& owner)
    : juce::Thread ("MurloThread"), processor (&owner)
{
}

MurloThread::~MurloThread()
{
    // No time limit: a scan that is cut off would leave the database half-written.
    stopThread (-1);
}

bool MurloThread::startRescan()
{
    return startThread (juce::Thread::Priority::low);
}

void MurloThread::run()
{
    if (threadShouldExit())
        return;

    processor->rescanSampleBanks (true);
}
