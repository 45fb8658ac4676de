/*
 * Refuses any typed or pasted change whose result cannot be stored.
 */
#include "windowkit/Cp1252.h"

QValidator::State Cp1252Validator::validate(QString& input, int& /*pos*/) const
{
    return CanEncodeCp1252(input) ? Acceptable : Invalid;
}
