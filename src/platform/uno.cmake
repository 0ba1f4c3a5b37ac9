# The office's automation interface through its C++ SDK. The interface headers
# are generated from the office's type libraries at build time. Without the
# SDK the program is built without automation (the office is then never
# reachable).
find_program(KT_CPPUMAKER cppumaker PATHS /usr/lib/libreoffice/sdk/bin NO_DEFAULT_PATH)
set(KT_OFFICE_PROGRAM /usr/lib/libreoffice/program)
set(KT_UNO_TYPES
  com.sun.star.uno.XComponentContext com.sun.star.uno.DeploymentException com.sun.star.uno.RuntimeException
  com.sun.star.uno.Exception com.sun.star.uno.XInterface
  com.sun.star.bridge.UnoUrlResolver com.sun.star.bridge.XUnoUrlResolver
  com.sun.star.connection.NoConnectException com.sun.star.connection.ConnectionSetupException
  com.sun.star.lang.XMultiComponentFactory com.sun.star.lang.XMultiServiceFactory com.sun.star.lang.XServiceInfo
  com.sun.star.lang.DisposedException com.sun.star.lang.IllegalArgumentException com.sun.star.lang.XComponent
  com.sun.star.frame.Desktop com.sun.star.frame.XDesktop2 com.sun.star.frame.XModel com.sun.star.frame.XController
  com.sun.star.frame.XFrame com.sun.star.frame.XDispatchProvider com.sun.star.frame.XDispatch
  com.sun.star.frame.TerminationVetoException com.sun.star.frame.XStorable
  com.sun.star.util.XCloseable com.sun.star.util.XModifiable com.sun.star.util.CloseVetoException
  com.sun.star.util.URLTransformer com.sun.star.util.XURLTransformer com.sun.star.util.URL
  com.sun.star.container.XEnumerationAccess com.sun.star.container.XEnumeration com.sun.star.container.XNameAccess
  com.sun.star.container.NoSuchElementException
  com.sun.star.configuration.theDefaultProvider com.sun.star.beans.PropertyValue com.sun.star.beans.NamedValue
  com.sun.star.awt.Toolkit com.sun.star.awt.XToolkit2 com.sun.star.awt.XExtendedToolkit com.sun.star.awt.XTopWindow
  com.sun.star.awt.XDialog com.sun.star.awt.XWindow
)
if(KT_CPPUMAKER AND EXISTS ${KT_OFFICE_PROGRAM}/types.rdb AND EXISTS /usr/include/libreoffice/sal/config.h)
  set(KT_UNO_INCLUDE ${CMAKE_BINARY_DIR}/uno_include)
  list(JOIN KT_UNO_TYPES ";" kt_uno_type_list)
  add_custom_command(OUTPUT ${KT_UNO_INCLUDE}/generated.stamp
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KT_UNO_INCLUDE}
    # cppumaker wants an absolute output folder.
    COMMAND ${KT_CPPUMAKER} -O${KT_UNO_INCLUDE} "-T${kt_uno_type_list}"
            ${KT_OFFICE_PROGRAM}/types.rdb ${KT_OFFICE_PROGRAM}/types/offapi.rdb
    COMMAND ${CMAKE_COMMAND} -E touch ${KT_UNO_INCLUDE}/generated.stamp
    DEPENDS ${CMAKE_CURRENT_LIST_FILE}
    COMMENT "Generating the office's interface headers"
    VERBATIM)
  add_custom_target(kt_uno_headers DEPENDS ${KT_UNO_INCLUDE}/generated.stamp)

  # The SDK's headers and defines, for the files that speak to the office.
  add_library(kt_uno_sdk INTERFACE)
  add_dependencies(kt_uno_sdk kt_uno_headers)
  target_include_directories(kt_uno_sdk SYSTEM INTERFACE ${KT_UNO_INCLUDE} /usr/include/libreoffice)
  target_compile_definitions(kt_uno_sdk INTERFACE LINUX UNX GCC CPPU_ENV=gcc3 KT_OFFICE_PROGRAM="${KT_OFFICE_PROGRAM}")
  target_link_directories(kt_uno_sdk INTERFACE /usr/lib/libreoffice/sdk/lib)
  target_link_libraries(kt_uno_sdk INTERFACE uno_cppuhelpergcc3 uno_cppu uno_salhelpergcc3 uno_sal Threads::Threads)
  # The office's own libraries load further ones from its program folder.
  target_link_options(kt_uno_sdk INTERFACE
    "LINKER:-rpath,${KT_OFFICE_PROGRAM}" "LINKER:-rpath-link,${KT_OFFICE_PROGRAM}")

  # Built where something links it (the program's ktui), not on its own.
  add_library(ktuno STATIC EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/uno_office_session.cpp)
  add_dependencies(ktuno kt_uno_headers)
  target_include_directories(ktuno PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
  target_link_libraries(ktuno PRIVATE kt_uno_sdk)
  target_link_directories(ktuno INTERFACE /usr/lib/libreoffice/sdk/lib)
  target_link_libraries(ktuno INTERFACE uno_cppuhelpergcc3 uno_cppu uno_salhelpergcc3 uno_sal Threads::Threads)
  target_link_options(ktuno INTERFACE
    "LINKER:-rpath,${KT_OFFICE_PROGRAM}" "LINKER:-rpath-link,${KT_OFFICE_PROGRAM}")
  target_link_libraries(ktui PUBLIC ktuno)
  target_compile_definitions(ktui PRIVATE KT_HAVE_UNO=1)
else()
  message(STATUS "office SDK not found: built without office automation")
endif()
