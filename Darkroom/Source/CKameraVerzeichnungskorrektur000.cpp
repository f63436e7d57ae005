#include "CKameraVerzeichnungskorrektur000.h"

CKameraVerzeichnungskorrektur000::CKameraVerzeichnungskorrektur000() : Breite(0), Hoehe(0) {}

CKameraVerzeichnungskorrektur000::~CKameraVerzeichnungskorrektur000() = default;
