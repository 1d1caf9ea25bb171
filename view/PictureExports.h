#pragma once

// Every way the curve picture leaves the program.
#include "ClipboardPayload.h"
#include "EmfWriter.h"
#include "PdfExport.h"
#include "PngExport.h"
#include "SvgExport.h"
