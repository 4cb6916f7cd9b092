#include "hunt/ReleaseAfter.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"

void ReleaseAfter::OnEnable() { engine().Release(&gameObject(), lifetime); }

void ReleaseAfter::Reflect(fen::TypeBuilder<ReleaseAfter>& t) { t.Field("lifetime", &ReleaseAfter::lifetime); }
