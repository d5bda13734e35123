// Finding an automation object's member by name, as a late-bound call needs
// it: the identifier, and whether the name is a property or a method with
// enough parameters for the call.
#pragma once

#include <cstddef>
#include <string>

#include "automation/automation_api.h"

struct DispatchMember {
  DISPID id;
  std::size_t parameter_count;  // as declared, optional ones included
};

// Looks the name up in the object's type information. IDispatch's own
// GetIDsOfNames would give the identifier alone; the type information also
// says what kind of member it is and how many parameters it declares, so a
// call that does not fit the member never reaches the object. S_OK with the
// member; the failure of the type information (DISP_E_UNKNOWNNAME for an
// unknown name); or DISP_E_MEMBERNOTFOUND when the name has no entry of that
// kind. The name is passed on as given, so it must be writable.
HRESULT FindMember(IDispatch* dispatch, LCID locale, std::u16string& name, INVOKEKIND kind,
                   DispatchMember& member);
