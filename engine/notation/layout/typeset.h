#pragma once

// The whole family of typeset layout objects, their display and editing.

#include "engine/notation/layout/math_display_system.h"
#include "engine/notation/layout/mui_aligners.h"
#include "engine/notation/layout/mui_array.h"
#include "engine/notation/layout/mui_binary_object.h"
#include "engine/notation/layout/mui_functional.h"
#include "engine/notation/layout/mui_linear_object.h"
#include "engine/notation/layout/mui_object.h"
#include "engine/notation/layout/mui_string.h"
#include "engine/notation/layout/mui_ternary_object.h"
#include "engine/notation/layout/mui_unary_object.h"
