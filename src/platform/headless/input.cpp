/*
 * Turns a text script into events sorted by frame and feeds them to the shared input state as if a
 * player had made them. ScriptedInput walks the list once with a single index: Pump delivers what
 * is due, and FramePresented moves the frame count that decides this. When the program waits
 * without presenting, events are taken ahead of their frame, one at a time. Once none are left for
 * such a wait, ProgramEnd with code 3 ends the run.
 */
#include <algorithm>
#include <sstream>

#include "platform/headless/headless.h"
#include "platform/process.h"

namespace {
// Key queries without a presented frame after which the program is taken to
// be waiting in a loop of its own (a key redefinition, say).
constexpr int kBusyWaitQueries = 4096;
}  // namespace

bool ParseInputScript(const std::string& text, std::vector<ScriptEvent>& events, std::string& error) {
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        const size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream fields(line);
        std::string kind;
        ScriptEvent e;
        if (!(fields >> e.frame)) {
            // A line that is blank, or was only a comment before the cut at '#', is skipped; other
            // text without a leading number is an error.
            if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
            error = "line " + std::to_string(lineNo) + ": expected a frame number";
            return false;
        }
        fields >> kind;
        if (kind == "down") e.kind = ScriptEvent::Down;
        else if (kind == "up") e.kind = ScriptEvent::Up;
        else if (kind == "press") e.kind = ScriptEvent::Press;
        else if (kind == "joy-down") e.kind = ScriptEvent::JoyDown;
        else if (kind == "joy-up") e.kind = ScriptEvent::JoyUp;
        else if (kind == "joy-axis") e.kind = ScriptEvent::JoyAxis;
        else {
            error = "line " + std::to_string(lineNo) + ": unknown event '" + kind + "'";
            return false;
        }
        bool ok = e.kind == ScriptEvent::JoyAxis ? static_cast<bool>(fields >> e.value)
                                                 : static_cast<bool>(fields >> e.code);
        if (!ok || e.frame < 0) {
            error = "line " + std::to_string(lineNo) + ": bad value";
            return false;
        }
        events.push_back(e);
    }
    // Events keep their order within a frame.
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    return true;
}

ScriptedInput::ScriptedInput(std::vector<ScriptEvent> events, TimeSource& clock)
    : events_(std::move(events)), clock_(clock) {}

void ScriptedInput::Deliver(const ScriptEvent& e) {
    InputState& in = Input();
    switch (e.kind) {
        case ScriptEvent::Down: in.KeyEvent(e.code, true); break;
        case ScriptEvent::Up: in.KeyEvent(e.code, false); break;
        case ScriptEvent::Press:
            in.KeyEvent(e.code, true);
            // The release is only noted here, so the key stays down until the next presented frame
            // or the next DeliverNext.
            pendingUps_.push_back(e.code);
            break;
        case ScriptEvent::JoyDown:
            in.joysticks = 1;
            in.JoyButtonEvent(e.code, true);
            break;
        case ScriptEvent::JoyUp:
            in.joysticks = 1;
            in.JoyButtonEvent(e.code, false);
            break;
        case ScriptEvent::JoyAxis:
            in.joysticks = 1;
            in.joyAxisX = e.value;
            break;
    }
}

void ScriptedInput::ReleasePresses() {
    for (int code : pendingUps_) Input().KeyEvent(code, false);
    pendingUps_.clear();
}

bool ScriptedInput::DeliverNext() {
    // Releasing first makes two presses of one key in a row arrive as two separate strokes.
    ReleasePresses();
    clock_.Sleep(1);
    if (next_ >= events_.size()) return false;
    Deliver(events_[next_++]);
    return true;
}

void ScriptedInput::Pump() {
    while (next_ < events_.size() && events_[next_].frame <= frames_) Deliver(events_[next_++]);
    // The count restarts with each presented frame. In a loop that never presents, the 4096th
    // query brings one event, even one meant for a much later frame, and the next takes another
    // 4096.
    if (++queriesSinceFrame_ >= kBusyWaitQueries) {
        queriesSinceFrame_ = 0;
        if (!DeliverNext()) {
            std::fprintf(stderr, "varnol-headless: the input script ran out while the program waits for a key\n");
            throw ProgramEnd{3};
        }
    }
}

void ScriptedInput::WaitEvent() {
    if (!DeliverNext()) {
        std::fprintf(stderr, "varnol-headless: the input script ran out while the program waits for a key\n");
        throw ProgramEnd{3};
    }
}

void ScriptedInput::FramePresented() {
    ++frames_;
    queriesSinceFrame_ = 0;
    // A press for frame 5 is delivered by the first Pump after frame 5 and released here once
    // frame 6 is presented, so the program can see it down for a whole frame.
    ReleasePresses();
}
