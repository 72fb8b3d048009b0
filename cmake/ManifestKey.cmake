# The manifest signing key pair for development and tests.
#
# The launcher carries the public half of the key that signs the service host's manifests;
# corvane-host signs with the private half. A fresh pair is generated into this build folder
# the first time it is configured, so no private key ever enters the repository. A school that
# runs its own host points CORVANE_MANIFEST_PUBLIC_KEY at its own public key and starts
# corvane-host with the matching private key.

find_program(CORVANE_OPENSSL_EXECUTABLE openssl REQUIRED)

set(CORVANE_DEV_KEY_DIR ${CMAKE_BINARY_DIR}/keys)
set(CORVANE_DEV_MANIFEST_PRIVATE_KEY ${CORVANE_DEV_KEY_DIR}/manifest_private.pem)
set(CORVANE_DEV_MANIFEST_PUBLIC_KEY ${CORVANE_DEV_KEY_DIR}/manifest_public.pem)

if(NOT EXISTS ${CORVANE_DEV_MANIFEST_PRIVATE_KEY})
  file(MAKE_DIRECTORY ${CORVANE_DEV_KEY_DIR})
  # Written under a temporary name and made private before it takes its real name, so a
  # half-written or world-readable key is never left where the host would pick it up.
  set(pending ${CORVANE_DEV_KEY_DIR}/manifest_private.pem.tmp)
  execute_process(
    COMMAND ${CORVANE_OPENSSL_EXECUTABLE} genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048
            -out ${pending}
    RESULT_VARIABLE key_result ERROR_VARIABLE key_error)
  if(NOT key_result EQUAL 0)
    message(FATAL_ERROR "openssl could not generate the development manifest key: ${key_error}")
  endif()
  file(CHMOD ${pending} PERMISSIONS OWNER_READ OWNER_WRITE)
  file(RENAME ${pending} ${CORVANE_DEV_MANIFEST_PRIVATE_KEY})
  file(REMOVE ${CORVANE_DEV_MANIFEST_PUBLIC_KEY})
  message(STATUS "Generated the development manifest key pair in ${CORVANE_DEV_KEY_DIR}")
endif()

if(NOT EXISTS ${CORVANE_DEV_MANIFEST_PUBLIC_KEY})
  execute_process(
    COMMAND ${CORVANE_OPENSSL_EXECUTABLE} pkey -in ${CORVANE_DEV_MANIFEST_PRIVATE_KEY} -pubout
            -out ${CORVANE_DEV_MANIFEST_PUBLIC_KEY}
    RESULT_VARIABLE pub_result ERROR_VARIABLE pub_error)
  if(NOT pub_result EQUAL 0)
    message(FATAL_ERROR "openssl could not derive the development public key: ${pub_error}")
  endif()
endif()

set(CORVANE_MANIFEST_PUBLIC_KEY ${CORVANE_DEV_MANIFEST_PUBLIC_KEY} CACHE FILEPATH
    "PEM public key (RSA 2048, SubjectPublicKeyInfo) built into the launcher to check the manifest signature")
