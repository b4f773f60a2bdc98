#include "integration/update/UpdateVerdict.h"

UpdateVerdict JudgeReply(const QByteArray& body, const ProgramVersion& running)
{
    UpdateVerdict verdict;
    verdict.offer = ReadUpdateReply(DecodeReply(body));
    verdict.kind = running >= verdict.offer.version ? UpdateVerdict::Kind::NoNewerVersion : UpdateVerdict::Kind::Offer;
    return verdict;
}
