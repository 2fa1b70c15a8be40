// The glow lines' batch, as the screen's other files see it
// (gl_line_batches.cpp).
#pragma once
#include <memory>

struct GLLineBatch;

// An empty batch, for a drawing context just made.
std::shared_ptr<GLLineBatch> MakeLineBatch();
// Counts the frame presented; batches not drawn for a while let go of their
// layers.
void DropStaleLayers(GLLineBatch& batch);
