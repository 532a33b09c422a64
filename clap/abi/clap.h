#pragma once

// Everything of the CLAP 1.2 interface that Murlo and our test host use.

#include "clap/abi/core.h"
#include "clap/abi/events.h"
#include "clap/abi/stream.h"
#include "clap/abi/ext/audio-ports.h"
#include "clap/abi/ext/audio-ports-config.h"
#include "clap/abi/ext/gui.h"
#include "clap/abi/ext/latency.h"
#include "clap/abi/ext/note-ports.h"
#include "clap/abi/ext/params.h"
#include "clap/abi/ext/render.h"
#include "clap/abi/ext/posix-fd-support.h"
#include "clap/abi/ext/state.h"
#include "clap/abi/ext/thread-check.h"
#include "clap/abi/ext/timer-support.h"
