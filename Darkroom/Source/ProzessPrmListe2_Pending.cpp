// Operations of the process-parameter list whose algorithms are not in the
// library yet: the text file, the word buffer and the neighbour lookup and
// interpolation. Each throws kOperationNotBuilt.
#include "DarkroomPending.h"
#include "ProzessPrmListe.h"

int ProzessPrmListe2::GetNextProzessPrm(int, int, ProzessPrm&)
{
    ThrowOperationNotBuilt();
}

int ProzessPrmListe2::InterpolateProzessPrm(int, int, ProzessPrm&)
{
    ThrowOperationNotBuilt();
}

int ProzessPrmListe2::Save(const std::string&, const std::string&)
{
    ThrowOperationNotBuilt();
}

int ProzessPrmListe2::Load(const std::string&, const std::string&)
{
    ThrowOperationNotBuilt();
}

int ProzessPrmListe2::ReadFromBuffer(int, long*)
{
    ThrowOperationNotBuilt();
}

int ProzessPrmListe2::WriteToBuffer(int, long*)
{
    ThrowOperationNotBuilt();
}

int ProzessPrmListe2::GetBufSizeLong()
{
    ThrowOperationNotBuilt();
}

int ProzessPrmListe2::ReadFromTxtBuffer(int, char*)
{
    ThrowOperationNotBuilt();
}

int ProzessPrmListe2::GetProzessPrm_LE_LE(int, int, ProzessPrm&)
{
    ThrowOperationNotBuilt();
}

int ProzessPrmListe2::GetProzessPrm_LE_GE(int, int, ProzessPrm&)
{
    ThrowOperationNotBuilt();
}

int ProzessPrmListe2::GetProzessPrm_GE_LE(int, int, ProzessPrm&)
{
    ThrowOperationNotBuilt();
}

int ProzessPrmListe2::GetProzessPrm_GE_GE(int, int, ProzessPrm&)
{
    ThrowOperationNotBuilt();
}

int ProzessPrmListe2::GetNextZeilenPos(const std::string&, unsigned long, unsigned long&)
{
    ThrowOperationNotBuilt();
}
