#pragma once

// The layout engine in one include: the description, the solver, the Result and what reads it.
#include "kit/ParameterBinding.h"
#include "kit/ParameterView.h"
#include "kit/SourceItem.h"
#include "layout/Editor.h"
#include "layout/LayoutSpec.h"
#include "layout/PaintLayout.h"
#include "layout/Place.h"
#include "layout/Result.h"
#include "layout/Solver.h"
