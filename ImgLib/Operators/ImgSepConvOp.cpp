#include "ImgSepConvOp.h"

ImgSepConvOp::ImgSepConvOp() { SetDiagnosticName("ImgSepConvOp"); }

ImgSepConvOp::ImgSepConvOp(ImgImage* input) : ImgSepConvOp() { SetInput(input, 0); }
