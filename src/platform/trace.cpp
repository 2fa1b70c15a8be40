/*
 * Keeps one unowned pointer to the current sink, null until SetTracer installs one.
 */
#include "platform/trace.h"

namespace {
TraceSink* gSink = nullptr;
}

TraceSink* Tracer() { return gSink; }
void SetTracer(TraceSink* sink) { gSink = sink; }
