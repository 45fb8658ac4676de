/*
 * Each function here returns an empty result and leaves its arguments untouched.
 */
#include "store/ConflictMerge.h"

MergePlan PlanMerge(const ListState&, const ConflictCopy&)
{
    return {};
}

MergeReport MergeConflictCopy(ListState&, const ConflictCopy&, const MergeChoices&, KeyFileChange*)
{
    return {};
}

std::string MergeReportLine(const ConflictCopy&, const MergeReport&)
{
    return {};
}
