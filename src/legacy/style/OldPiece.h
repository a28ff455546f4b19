// The container's pieces live in legacy/pieces.
#pragma once

#include "legacy/pieces/OldPiece.h"
