# Arma la carpeta Base entregada si todavía no existe; si existe, no la toca.
if(EXISTS "${DESTINO}/Agente.DB")
  return()
endif()
execute_process(COMMAND "${DDJJ}" crear-base "${DESTINO}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "No se pudo crear la base de datos entregada en ${DESTINO}")
endif()
