-- Datos de demostración de la base principal.
-- Códigos alineados a la derecha con blancos: artículos a 25, listas, tipos de comprobante,
-- unidades de negocio y tablas de códigos a 4. Fechas ISO. Guiones de consultas con CR LF.

-- Ajustes (grupo DATOS), claves en mayúsculas como las guardan los escritores.
INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR, VALORAUX, PoliticaNegocio, DESCRIPCION) VALUES
  ('DATOS', 'MOSTRARSTOCKENCONSULTAS', 'SI', '', 0, NULL),
  ('DATOS', 'TITULOCLIENTES', '1.1.3', '', 0, NULL),
  ('DATOS', 'TITULOPROVEEDORES', '2.1.1', '', 0, NULL),
  ('DATOS', 'TITULOBANCOS', '1.1.2', '', 0, NULL),
  ('DATOS', 'TITULOBANCOSDIFERIDO', '2.1.5', '', 0, NULL),
  ('DATOS', 'EXIGECLAVECONSULTALIKEARTICULOS', 'NO', '', 0, NULL),
  ('DATOS', 'USACONSULTALIKE', 'SI', '', 0, NULL),
  ('DATOS', 'CANTIDADDECIMALES', '2', '', 0, NULL),
  ('DATOS', 'CANTIDADDECIMALESVENTAS', '2', '', 0, NULL),
  ('DATOS', 'SS_CONFIDENCIALIDAD', 'NO', '', 0, NULL),
  ('DATOS', 'USAMULTILESMONEDAS', 'NO', '', 0, NULL),
  ('DATOS', 'USAFACTURAPROFORMA', 'NO', '', 0, NULL),
  ('DATOS', 'USACCOSTO', 'NO', '', 0, NULL),
  ('DATOS', 'USA_STK_STOCK_UDKG', 'NO', '', 0, NULL),
  ('DATOS', 'UNIDADDEMEDIDA_M3', '', '', 0, NULL),
  ('DATOS', 'UNIDADDEMEDIDA_BL', '', '', 0, NULL),
  ('DATOS', 'UNIDADDEMEDIDA_KG', '  KG', '', 0, NULL),
  ('DATOS', 'PERIODO', '2026', '', 0, NULL),
  ('DATOS', 'RAZONSOCIALPORUNEG', 'NO', '', 0, NULL),
  ('DATOS', 'VALIDACODIGOBARRA', 'NO', '', 0, NULL),
  ('DATOS', 'CFONDO', '16774118', '', 0, NULL),
  ('DATOS', 'CLETRA', '0', '', 0, NULL),
  ('DATOS', 'MODULOORDENDETRABAJO', 'NO', '', 0, NULL),
  ('DATOS', 'V_MODIFICACPRECIO', 'SI', '', 0, NULL),
  ('DATOS', 'C_MODIFICACPRECIO', 'SI', '', 0, NULL),
  ('DATOS', 'MADERERA', 'NO', '', 0, NULL),
  ('DATOS', 'CUENTACTRODIST', '', '', 0, NULL),
  ('DATOS', 'MAXDTO', '10', '', 0, NULL),
  ('DATOS', 'MAXDTOPROFORMA', '5', '', 0, NULL),
  ('DATOS', 'PIDECLAVE_STOCKNEG', 'NO', '', 0, NULL),
  ('DATOS', 'PIDECLAVE_MARKUPBASE', 'NO', '', 0, NULL),
  ('DATOS', 'PIDECLAVE_LIMITECREDITO', 'NO', '', 0, NULL),
  ('DATOS', 'SS_BLOQUEOACTIVO', 'NO', '', 0, NULL),
  ('DATOS', 'UTILIZARFECHADIA', 'NO', '', 0, NULL),
  ('DATOS', 'ASIGNACIONAUTOMATICADELOTEING', 'NO', '', 0, NULL),
  ('DATOS', 'ASIGNACIONAUTOMATICADELOTEINGOP', 'NO', '', 0, NULL),
  ('DATOS', 'CONDIVAEMPRESA', '1', '', 0, NULL),
  ('DATOS', 'CONDIVA', '1', '', 0, NULL),
  ('DATOS', 'TOP_DEFAULT', '1000', '', 0, NULL),
  ('DATOS', 'NOMBRE', 'DISTRIBUIDORA DEL SUR', '', 0, NULL),
  ('DATOS', 'CUIT', '30-71234567-8', '', 0, NULL),
  ('DATOS', 'INICIOACTIVIDADES', '01/03/2015', '', 0, NULL),
  ('DATOS', 'NROINGRESOSBRUTOS', '901-123456-7', '', 0, NULL),
  ('DATOS', 'CALLE', 'AV. SAN MARTIN', '', 0, NULL),
  ('DATOS', 'NUMERO', '1250', '', 0, NULL),
  ('DATOS', 'PISO', '', '', 0, NULL),
  ('DATOS', 'DEPARTAMENTO', '', '', 0, NULL),
  ('DATOS', 'INICIO_ACTIVIDADES_UN_1', '01/03/2015', '', 0, NULL),
  ('DATOS', 'INGRESOS_BRUTOS_UN_1', '901-123456-7', '', 0, NULL),
  ('DATOS', 'CONDICIONIVA_UN_1', '1', '', 0, NULL),
  ('DATOS', 'DOMICILIO_UN_1', 'AV. SAN MARTIN 1250', '', 0, NULL),
  ('DATOS', 'FECHAOPERDESDE', '01/01/2026', '', 0, NULL),
  ('DATOS', 'FECHAOPERHASTA', '31/12/2026', '', 0, NULL),
  ('DATOS', 'THEME', '1', '', 0, NULL),
  ('DATOS', 'PN_NIVEL1', '2', '', 0, NULL),
  ('DATOS', 'PN_NIVEL2', '2', '', 0, NULL),
  ('DATOS', 'PN_NIVEL3', '3', '', 0, NULL),
  ('DATOS', 'PN_NIVEL4', '0', '', 0, NULL),
  ('DATOS', 'PN_NIVEL5', '0', '', 0, NULL),
  ('DATOS', 'PN_NIVEL6', '0', '', 0, NULL),
  ('DATOS', 'PN_NIVEL7', '0', '', 0, NULL),
  ('DATOS', 'PN_NIVEL8', '0', '', 0, NULL),
  ('DATOS', 'PN_NIVEL9', '0', '', 0, NULL),
  ('DATOS', 'PN_NIVEL10', '0', '', 0, NULL),
  ('DATOS', 'RUTARP_PERSONALIZADOS', '', '', 0, NULL),
  ('DATOS', 'TOPCONSART', '1000', '', 0, NULL),
  ('DATOS', 'STK_NIVEL1', '49152', '', 0, NULL),
  ('DATOS', 'STK_NIVEL2', '16711680', '', 0, NULL),
  ('DATOS', 'STK_NIVEL3', '255', '', 0, NULL),
  ('DATOS', 'STK_NIVEL4', '33023', '', 0, NULL),
  ('DATOS', 'CONSULTAARTICULOCONIMAGEN', 'NO', '', 0, NULL),
  ('DATOS', 'NOM_PCLASE1', 'PRECIO LISTA', '', 0, NULL),
  ('DATOS', 'NOM_PCLASE2', 'PRECIO MAYORISTA', '', 0, NULL),
  ('DATOS', 'NOM_PCLASE3', 'PRECIO 3', '', 0, NULL),
  ('DATOS', 'NOM_PCLASE4', 'PRECIO 4', '', 0, NULL),
  ('DATOS', 'NOM_PCLASE5', 'PRECIO 5', '', 0, NULL),
  ('DATOS', 'NOM_PCLASE6', 'PRECIO 6', '', 0, NULL),
  ('DATOS', 'NOM_PCLASE7', 'PRECIO 7', '', 0, NULL),
  ('DATOS', 'NOM_PCLASE8', 'PRECIO 8', '', 0, NULL),
  ('DATOS', 'RUTAIMAGENES', 'IMAGENES', '', 0, NULL),
  ('DATOS', 'WSARTICULOS', '', '', 0, NULL),
  ('DATOS', 'TIPOEAN', '2CCCCCPPPPPX', '', 0, NULL),
  ('DATOS', 'RETAIL', 'NO', '', 0, NULL),
  ('DATOS', 'CLASE2CONIVA', 'NO', '', 0, NULL),
  ('DATOS', 'MAESTROARTICULOCONIVA', 'SI', '', 0, NULL),
  ('DATOS', 'PIVA', '21', '', 0, NULL),
  ('DATOS', 'PIVAREC', '10.5', '', 0, NULL),
  ('DATOS', 'PIVADIF', '27', '', 0, NULL),
  ('DATOS', 'PIVADIF1', '', '', 0, NULL),
  ('DATOS', 'PIVADIF2', '', '', 0, NULL),
  ('DATOS', 'PELT_LISTAPR', '1', '', 0, NULL),
  ('DATOS', 'CLASEPRECIOVENTA', '1', '', 0, NULL),
  ('DATOS', 'CLASEPRECIOLISTAPROV', '', '', 0, NULL),
  ('DATOS', 'CODIGOBARRAAUTOMATICO', 'NO', '', 0, NULL),
  ('DATOS', 'WS_PRODUCTINFO_URL', '', '', 0, NULL),
  ('DATOS', 'WS_PRODUCTINFO_API_KEY', '', '', 0, NULL),
  ('DATOS', 'PRODUCTINFO_CACHE_IMAGE_DIRECTORY', '', '', 0, NULL),
  ('DATOS', 'GRP_DESHABILITADO', '0', '', 0, NULL),
  ('DATOS', 'GRP_CHECKS', '1|1', '', 0, NULL),
  ('DATOS', 'GRP_TIPOS', '111', '', 0, NULL),
  ('DATOS', 'GRP_SERVER', 'sqlite', '', 0, NULL),
  ('DATOS', 'GRP_BASE', 'DERVOLA_GRUPO', '', 0, NULL),
  ('DATOS', 'DESHABILITABUSQUEDACODIGOART', 'NO', '', 0, NULL),
  ('DATOS', 'DESHABILITABUSQUEDACODIGO', 'NO', '', 0, NULL),
  ('DATOS', 'GRP_TABLAS', '', '|V_MA_ARTICULOS|V_MA_PRECIOS|', 0, NULL),
  ('DATOS', 'COLOR_ART_ROJO', 'ROJO', '', 0, '                        1'),
  ('DATOS', 'COLOR_ART_AZUL', 'AZUL', '', 0, '                        2'),
  ('DATOS', 'TALLE_ART_42', '42', '', 0, '                        1');

-- Password: CodificarClave("demo") con la clave de instalación por omisión
-- (una instalación con otra clave vuelve a grabar las claves de sus usuarios).
INSERT INTO TA_USUARIOS (NOMBRE, SISTEMA, GRUPO, Password, Administrador, UNegocio, verproforma, CLASEPUSA, IdVendedor) VALUES
  ('ADMIN', 'KIRO', 'ADMINISTRACION', 'KV2:O5yBRzzuaLvC-zq7dzQK5YEuTcY', 1, '   1', 0, '1,2', ''),
  ('OPERADOR', 'rx500pr', 'VENTAS', 'KV2:O5yBRzzuaLvC-zq7dzQK5YEuTcY', 0, '   1', 0, '1', '   1');

-- Menú de la suite; la consulta 04 está anclada en "Reportes Personalizados".
INSERT INTO TA_MENU (MENU, TITULO, CLAVE, NOMBRE, IMAGEN, PROCESO, HABILITADO, ORDEN, DESCRIPCION) VALUES
  ('KIRO', '', 'D01', 'Gestion', 'Carpeta', '', 1, 'D01', ''),
  ('KIRO', 'D01', 'D0103', 'Tablas', 'Carpeta', '', 1, 'D0103', ''),
  ('KIRO', 'D0103', 'D010160', 'Vendedores', 'Tablas', '', 1, 'D010160', ''),
  ('KIRO', 'D0103', 'D010180', 'Mantenimientos', 'Tablas', '', 1, 'D010180', ''),
  ('KIRO', 'D0103', 'D010301', 'Tablas generales', 'Tablas', '', 1, 'D010301', ''),
  ('KIRO', 'D01', 'D0170', 'Reportes', 'Reportes', '', 1, 'D0170', ''),
  ('KIRO', 'D0170', 'D017001', 'Banco de consultas', 'Reportes', 'shell:DERVOLA', 1, 'D017001', ''),
  ('KIRO', 'D0170', 'D017099', 'Reportes Personalizados', 'Reportes', '', 1, 'D017099', ''),
  ('KIRO', 'D017099', 'D01709901', 'Clientes activos', 'Reportes', 'shell:DERVOLA @PARAMETROADICIONAL=04', 1, 'D01709901', '');

INSERT INTO TA_TAREAS (USUARIO, SISTEMA, TAREA) VALUES
  ('ADMIN', 'RX500PR', 'D017001'),
  ('ADMIN', 'RX500PR', 'D017099'),
  ('ADMIN', 'RX500PR', 'D01709901'),
  ('ADMIN', 'RX500PR', 'D010160'),
  ('ADMIN', 'RX500PR', 'D010180'),
  ('ADMIN', 'RX500PR', 'D010301'),
  ('OPERADOR', 'RX500PR', 'D017001'),
  ('OPERADOR', 'RX500PR', 'D017099'),
  ('OPERADOR', 'RX500PR', 'D01709901');

INSERT INTO V_TA_UNIDADNEGOCIO (CODIGO, DESCRIPCION, razon_social, Cuit, PDV, Domicilio) VALUES
  ('   1', 'CASA CENTRAL', 'DISTRIBUIDORA DEL SUR S.A.', '30-71234567-8', '0001', 'AV. SAN MARTIN 1250'),
  ('   2', 'SUCURSAL NORTE', 'DISTRIBUIDORA DEL SUR S.A.', '30-71234567-8', '0002', 'CALLE BELGRANO 455');

INSERT INTO V_TA_CAJAS (IdCajas, Descripcion) VALUES
  ('   1', 'CAJA 1'),
  ('   2', 'CAJA 2'),
  ('   3', 'CAJA SUCURSAL NORTE');

INSERT INTO TA_CAJAS (IdCajas, Descripcion) VALUES
  ('   1', 'CAJA PRINCIPAL');

INSERT INTO V_TA_DEPOSITO (IdDeposito, Descripcion, Unidad) VALUES
  ('   1', 'DEPOSITO CENTRAL', '   1'),
  ('   2', 'DEPOSITO NORTE', '   2');

-- Bases del grupo: la activa se construye junto a la principal; la cerrada no se usa.
INSERT INTO V_TA_TPV (CODIGO, Descripcion, Server, Dbname, Usuario, Password, INTERNET, BAJA, CONECTADO, ULTIMA_DETECCION, OL_ExceptoArticulos, OL_ExceptoPrecios, OL_ExceptoCuentas, OL_ExceptoTablas) VALUES
  ('   1', 'SUCURSAL NORTE', 'sqlite', 'DERVOLA_SUC1', '', '', 0, 0, 0, NULL, 0, 0, 0, 0),
  ('   2', 'SUCURSAL OESTE (CERRADA)', 'sqlite', 'DERVOLA_SUC2', '', '', 0, 1, 0, NULL, 0, 0, 0, 0);

INSERT INTO V_TA_FAMILIAS (IdFamilia, Descripcion) VALUES
  ('01', 'ALMACEN'),
  ('0101', 'BEBIDAS'),
  ('010101', 'GASEOSAS'),
  ('010102', 'AGUAS'),
  ('0102', 'CONSERVAS'),
  ('02', 'LIMPIEZA'),
  ('0201', 'DETERGENTES'),
  ('0202', 'LAVANDINAS'),
  ('03', 'FIAMBRERIA');

INSERT INTO V_TA_FAMILIAS_USUARIOS (GrupoUser, IdFamilia) VALUES
  ('VENTAS', '01'),
  ('VENTAS', '02');

INSERT INTO V_TA_RUBROS (idRubro, Descripcion, pesable) VALUES
  ('   1', 'ALMACEN', 0),
  ('   2', 'FIAMBRERIA', 1),
  ('   3', 'LIMPIEZA', 0);

INSERT INTO V_TA_TIPOARTICULO (idTipo, Descripcion) VALUES
  ('   1', 'GENERICA'),
  ('   2', 'SOL DEL VALLE'),
  ('   3', 'DON ANSELMO'),
  ('   4', 'BRILLOSUR');

INSERT INTO V_TA_UNIDAD (IdUnidad, Descripcion) VALUES
  ('  UD', 'UNIDAD'),
  ('  KG', 'KILOGRAMO'),
  ('  LT', 'LITRO'),
  ('  CJ', 'CAJA'),
  ('  PK', 'PACK');

INSERT INTO V_TA_CATEGORIAARTICULO (IdCategoria, DESCRIPCION) VALUES
  ('   1', 'OFERTA'),
  ('   2', 'IMPORTADO');

INSERT INTO V_TA_COLORES (Color, DESCRIPCION) VALUES
  ('ROJO', 'ROJO'),
  ('AZUL', 'AZUL');

INSERT INTO V_TA_BANCOS (IDBanco, DESCRIPCION) VALUES
  ('   1', 'BANCO DE LA NACION'),
  ('   2', 'BANCO PROVINCIA');

INSERT INTO V_TA_CATEGORIA (IDCATEGORIA, DESCRIPCION) VALUES
  ('   1', 'MAYORISTA'),
  ('   2', 'MINORISTA');

INSERT INTO V_TA_CPRA_VTA (IDCOND_CPRA_VTA, DESCRIPCION, CantidadDias, HabilitadoPara, DtoMaximo, FechaHora_Grabacion) VALUES
  ('   1', 'CONTADO', 0, 'VC', 10, '2026-01-02 00:00:00'),
  ('   2', 'CUENTA CORRIENTE 30 DIAS', 30, 'VC', 5, '2026-01-02 00:00:00');

INSERT INTO V_TA_CPRA_VTADIAS (IDCOND_CPRA_VTA, SECUENCIA, DIAS, PORCENTAJE) VALUES
  ('   2', 1, 30, 100);

INSERT INTO V_TA_DESTINO (IDDESTINO, DESCRIPCION) VALUES
  ('   1', 'LOCAL'),
  ('   2', 'EXPORTACION');

INSERT INTO V_TA_ORIGEN (IDORIGEN, DESCRIPCION) VALUES
  ('   1', 'NACIONAL'),
  ('   2', 'IMPORTADO');

INSERT INTO V_TA_MOTIVOCPRA (IDMotivoCpra, DESCRIPCION) VALUES
  ('   1', 'COMPRA DE MERCADERIA'),
  ('   2', 'GASTOS');

INSERT INTO V_TA_MOTIVOVTA (IDMotivoVta, DESCRIPCION) VALUES
  ('   1', 'VENTA CONTADO'),
  ('   2', 'VENTA CUENTA CORRIENTE'),
  ('  12', 'VENTA EXPORTACION');

INSERT INTO V_TA_MOTIVOSTOCK (IDMotivoStock, DESCRIPCION) VALUES
  ('   1', 'AJUSTE POR INVENTARIO'),
  ('   2', 'ROTURA');

INSERT INTO V_TA_MOTIVOS (CODIGO, DESCRIPCION) VALUES
  ('   1', 'DEVOLUCION'),
  ('   2', 'BONIFICACION');

INSERT INTO V_TA_PERCEPCION (IDPERCEPCION, DESCRIPCION, ALICUOTA) VALUES
  ('   1', 'PERCEPCION IIBB', 3),
  ('   2', 'PERCEPCION IVA', 3);

INSERT INTO V_TA_RETENCIONES (IDRETENCION, DESCRIPCION, ALICUOTA) VALUES
  ('   1', 'RETENCION GANANCIAS', 2),
  ('   2', 'RETENCION IIBB', 2.5);

INSERT INTO V_TA_STATUS (CodigoEstado, DESCRIPCION, Tipo) VALUES
  ('   1', 'PENDIENTE', 'PEDIDO'),
  ('   2', 'ENTREGADO', 'PEDIDO');

INSERT INTO V_TA_TAREAS (IdTarea, DESCRIPCION) VALUES
  ('   1', 'INSTALACION'),
  ('   2', 'REPARACION');

INSERT INTO V_TA_TECNICOS (IdTecnico, NOMBRE) VALUES
  ('   1', 'CARLOS DIAZ'),
  ('   2', 'LUCIA FERNANDEZ');

INSERT INTO V_TA_TIPOACEITES (IDTIPOACEITE, DESCRIPCION) VALUES
  ('   1', 'MINERAL'),
  ('   2', 'SINTETICO');

INSERT INTO V_TA_VENDEDORES (idvendedor, NOMBRE, COMISION) VALUES
  ('   1', 'JUAN PEREZ', 3),
  ('   2', 'MARIA GOMEZ', 3.5);

INSERT INTO V_TA_VENDEDORESCM (idvendedor, CUENTA, COMISION) VALUES
  ('   1', '5.1.002', 3);

INSERT INTO V_ta_PoliticaPrecios (codigo, Descripcion) VALUES
  ('   1', 'PRECIO DE LISTA'),
  ('   2', 'PRECIO MAYORISTA');

INSERT INTO V_TA_TarifaFlete (IdTarifaFlete, Descripcion, Importe) VALUES
  ('   1', 'ZONA URBANA', 2500),
  ('   2', 'ZONA RURAL', 6000);

INSERT INTO V_TA_INTERODBC (Proveedor, Descripcion) VALUES
  ('SOL DEL VALLE', 'LISTA DE PRECIOS DEL PROVEEDOR');

INSERT INTO V_TA_CTRL_CHEQUERAS (idbanco, Serie, Talonario, NumeroDesde, NumeroHasta) VALUES
  ('   1', 'A', 1, 1001, 1050);

INSERT INTO V_TA_CUENTASCOMISION (CUENTA, PORCENTAJE) VALUES
  ('4.1.001', 2);

INSERT INTO V_TA_INTERFACES (nombre, DESCRIPCION) VALUES
  ('SUELDOS', 'IMPORTACION DE SUELDOS');

INSERT INTO V_TA_Interfaces_Detalle (INTERFACE, NOMBRE_CAMPO, POSICION, LONGITUD) VALUES
  ('SUELDOS', 'LEGAJO', 1, 6),
  ('SUELDOS', 'IMPORTE', 7, 12);

INSERT INTO V_TA_Interfaces_asignacionCampos (INTERFACE, CAMPO_ORIGEN, CAMPO_TABLA, TABLA_ORIGEN, CAMPO) VALUES
  ('SUELDOS', 'LEGAJO', 'LEGAJO', 'P_MA_LEGAJOS', 'LEGAJO');

INSERT INTO V_TA_Interfaces_EquiSueldo (TIPO, SECUENCIA, CONCEPTO) VALUES
  ('BASICO', 1, 'SUELDO BASICO');

INSERT INTO V_TA_Interfaces_Equivalencia (INTERFACE, CAMPO_ORIGEN, CAMPO, VALOR) VALUES
  ('SUELDOS', 'CONCEPTO', 'CUENTA', '5.1.003');

INSERT INTO V_TA_INTERFACES_FILTROS (NOMBRE_INTERFACE, CAMPO, CONDICION) VALUES
  ('SUELDOS', 'IMPORTE', '> 0');

INSERT INTO TA_CONDIVA (CODIGO, DESCRIPCION) VALUES
  ('   1', 'RESPONSABLE INSCRIPTO'),
  ('   2', 'RESPONSABLE NO INSCRIPTO'),
  ('   3', 'EXENTO'),
  ('   4', 'CONSUMIDOR FINAL'),
  ('   5', 'MONOTRIBUTO'),
  ('   6', 'NO RESPONSABLE'),
  ('   7', 'SUJETO NO CATEGORIZADO'),
  ('   8', 'CLIENTE DEL EXTERIOR');

-- Cuentas por motivo y condición de IVA (las ocho filas que recibe cada motivo).
INSERT INTO V_TA_Input_Ventas (IdMotivoVta, CondIva, Repuestos, Servicios, Otros, V_DFI_CTAVTA, DFI_IVARI, DFI_IVARNI, COSTO_MERCADERIA) VALUES
  ('   1', '   1', '4.1.001', '4.1.001', '4.1.001', '4.1.001', '2.1.2.001', '2.1.2.001', '5.1.001'),
  ('   1', '   2', '4.1.001', '4.1.001', '4.1.001', '4.1.001', '2.1.2.001', '2.1.2.001', '5.1.001'),
  ('   1', '   3', '4.1.001', '4.1.001', '4.1.001', '4.1.001', '2.1.2.001', '2.1.2.001', '5.1.001'),
  ('   1', '   4', '4.1.001', '4.1.001', '4.1.001', '4.1.001', '2.1.2.001', '2.1.2.001', '5.1.001'),
  ('   1', '   5', '4.1.001', '4.1.001', '4.1.001', '4.1.001', '2.1.2.001', '2.1.2.001', '5.1.001'),
  ('   1', '   6', '4.1.001', '4.1.001', '4.1.001', '4.1.001', '2.1.2.001', '2.1.2.001', '5.1.001'),
  ('   1', '   7', '4.1.001', '4.1.001', '4.1.001', '4.1.001', '2.1.2.001', '2.1.2.001', '5.1.001'),
  ('   1', '   8', '4.1.001', '4.1.001', '4.1.001', '4.1.001', '2.1.2.001', '2.1.2.001', '5.1.001');

INSERT INTO V_TA_Input_Compras (IdMotivoCpra, CondIva, Repuestos, Servicios, Otros, C_CFI_CTACPRA, CFI_IVARI, CFI_IVARNI) VALUES
  ('   1', '   1', '1.1.5.001', '5.1.002', '5.1.002', '1.1.5.001', '1.1.4.001', '1.1.4.001'),
  ('   1', '   2', '1.1.5.001', '5.1.002', '5.1.002', '1.1.5.001', '1.1.4.001', '1.1.4.001'),
  ('   1', '   3', '1.1.5.001', '5.1.002', '5.1.002', '1.1.5.001', '1.1.4.001', '1.1.4.001'),
  ('   1', '   4', '1.1.5.001', '5.1.002', '5.1.002', '1.1.5.001', '1.1.4.001', '1.1.4.001'),
  ('   1', '   5', '1.1.5.001', '5.1.002', '5.1.002', '1.1.5.001', '1.1.4.001', '1.1.4.001'),
  ('   1', '   6', '1.1.5.001', '5.1.002', '5.1.002', '1.1.5.001', '1.1.4.001', '1.1.4.001'),
  ('   1', '   7', '1.1.5.001', '5.1.002', '5.1.002', '1.1.5.001', '1.1.4.001', '1.1.4.001'),
  ('   1', '   8', '1.1.5.001', '5.1.002', '5.1.002', '1.1.5.001', '1.1.4.001', '1.1.4.001');

INSERT INTO TA_CCOSTO (CODIGO, DESCRIPCION) VALUES
  ('   1', 'ADMINISTRACION'),
  ('   2', 'COMERCIALIZACION');

INSERT INTO TA_ESTADOS (CODIGO, DESCRIPCION) VALUES
  ('   1', 'ACTIVO'),
  ('   2', 'INACTIVO');

INSERT INTO TA_MONEDAS (CODIGO, DESCRIPCION, SIMBOLO) VALUES
  ('   1', 'PESOS', '$'),
  ('   2', 'DOLARES', 'U$S');

INSERT INTO TA_PAISES (CODIGO, DESCRIPCION) VALUES
  ('   1', 'ARGENTINA'),
  ('   2', 'URUGUAY'),
  ('   3', 'CHILE');

INSERT INTO TA_TIPODOCUMENTO (CODIGO, DESCRIPCION) VALUES
  ('  80', 'CUIT'),
  ('  96', 'DNI');

INSERT INTO TA_TIPOVEHICULO (CODIGO, DESCRIPCION) VALUES
  ('   1', 'CAMION'),
  ('   2', 'UTILITARIO');

INSERT INTO TA_CLASIFICACIONES (CODIGO, DESCRIPCION) VALUES
  ('   1', 'CLIENTE A'),
  ('   2', 'CLIENTE B');

INSERT INTO TA_MARCAVEHICULO (CODIGO, DESCRIPCION) VALUES
  ('   1', 'FORD'),
  ('   2', 'MERCEDES BENZ');

INSERT INTO TA_TIPICOS (CODIGO, DESCRIPCION) VALUES
  ('   1', 'ENTREGA A DOMICILIO');

INSERT INTO TA_CUENTASIVA (CFI_IVARI, DESCRIPCION) VALUES
  ('1.1.4.001', 'IVA CREDITO FISCAL');

INSERT INTO TA_Rubros (IDRubro, DESCRIPCION) VALUES
  ('   1', 'ALMACEN');

INSERT INTO TA_TipoArticulo (IDTIPO, DESCRIPCION) VALUES
  ('   1', 'GENERICA');

INSERT INTO TA_MotivoStock (IDMotivoStock, DESCRIPCION) VALUES
  ('   1', 'AJUSTE POR INVENTARIO');

INSERT INTO TA_Deposito (IDDeposito, DESCRIPCION) VALUES
  ('   1', 'DEPOSITO CENTRAL');

INSERT INTO TA_Categoria (IDCategoria, DESCRIPCION) VALUES
  ('   1', 'MAYORISTA');

INSERT INTO TA_Cpte (CODIGO, DESCRIPCION) VALUES
  ('  FC', 'FACTURA'),
  ('  NC', 'NOTA DE CREDITO');

INSERT INTO ta_codigospostales (cp, LOCALIDAD, PROVINCIA) VALUES
  ('8000', 'BAHIA BLANCA', 'BUENOS AIRES'),
  ('8103', 'INGENIERO WHITE', 'BUENOS AIRES'),
  ('8160', 'TORNQUIST', 'BUENOS AIRES');

INSERT INTO TA_LOGOS (IDLOGO, DESCRIPCION, RUTA) VALUES
  ('   1', 'LOGO EMPRESA', 'IMAGENES/logo.jpg');

INSERT INTO TA_REPORTES (NOMBRE, DESCRIPCION, ARCHIVO) VALUES
  ('VENTAS MENSUALES', 'VENTAS DEL MES POR ARTICULO', 'ventas_mensuales.rpt');

INSERT INTO TA_CAI (cuenta, cai, vencimiento, tc, Sucursal, Letra) VALUES
  ('2.1.1.001', '51234567890123', '2026-12-31 00:00:00', '  FC', '0001', 'A');

INSERT INTO TA_COTIZACION (FECHA_HORA, IDMONEDA, COTIZACION) VALUES
  ('2026-12-01 10:00:00', '   2', 1450);

INSERT INTO TA_MONEDAS_BILLETE (CUENTA, DENOMINACION, DESCRIPCION) VALUES
  ('1.1.1.001', 1000, 'BILLETE DE 1000'),
  ('1.1.1.001', 10000, 'BILLETE DE 10000');

INSERT INTO TA_COMPROBANTES (CODIGO, DESCRIPCION, Letras, ModificaNumeracion, A_ULTIMO_NRO, A_NRO_DESDE, A_NRO_HASTA, B_ULTIMO_NRO, B_NRO_DESDE, B_NRO_HASTA, C_ULTIMO_NRO, C_NRO_DESDE, C_NRO_HASTA, X_ULTIMO_NRO, X_NRO_DESDE, X_NRO_HASTA, E_ULTIMO_NRO, E_NRO_DESDE, E_NRO_HASTA, M_ULTIMO_NRO, M_NRO_DESDE, M_NRO_HASTA, R_ULTIMO_NRO, R_NRO_DESDE, R_NRO_HASTA) VALUES
  ('  FC', 'FACTURA', 'ABC', 'FALSO', 133, 1, 99999999, 48, 1, 99999999, 0, 0, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  ('  NC', 'NOTA DE CREDITO', 'AB', 'FALSO', 12, 1, 99999999, 3, 1, 99999999, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  ('  ND', 'NOTA DE DEBITO', 'AB', 'FALSO', 4, 1, 99999999, 1, 1, 99999999, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (' FCC', 'FACTURA DE COMPRA', 'ABC', 'VERDADERO', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (' NCC', 'NOTA DE CREDITO DE COMPRA', 'ABC', 'VERDADERO', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  ('  PR', 'PRESUPUESTO', 'AB', '0', 10, 1, 9999, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  ('  RC', 'RECIBO', 'X', 'FALSO', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 87, 1, 99999999, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);

INSERT INTO V_TA_CPTE (CODIGO, UNEGOCIO, TALONARIO, DESCRIPCION, A_SUC_DEFAULT, A_ULTIMO_NRO, B_SUC_DEFAULT, B_ULTIMO_NRO, C_SUC_DEFAULT, C_ULTIMO_NRO, X_SUC_DEFAULT, X_ULTIMO_NRO, E_SUC_DEFAULT, E_ULTIMO_NRO, M_SUC_DEFAULT, M_ULTIMO_NRO, R_SUC_DEFAULT, R_ULTIMO_NRO) VALUES
  ('  FC', '   1', 1, 'FACTURA', 1, 133, 1, 48, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  ('  FC', '   2', 1, 'FACTURA', 2, 20, 2, 9, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  ('  NC', '   1', 1, 'NOTA DE CREDITO', 1, 12, 1, 3, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  ('  ND', '   1', 1, 'NOTA DE DEBITO', 1, 4, 1, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  ('  RC', '   1', 1, 'RECIBO', NULL, NULL, NULL, NULL, NULL, NULL, 1, 87, NULL, NULL, NULL, NULL, NULL, NULL);

INSERT INTO MA_SUBDIARIOSCOMPROBANTES (SUBDIARIO, TC) VALUES
  ('VTA', '  FC'),
  ('VTA', '  NC'),
  ('VTA', '  ND'),
  ('CPR', ' FCC'),
  ('CPR', ' NCC');

-- Plan de cuentas; clientes (TIPOVISTA CL) y proveedores (PR).
INSERT INTO MA_CUENTAS (CODIGO, CodigoOpcional, DESCRIPCION, TIPOVISTA, DADA_DE_BAJA, BLOQUEO, TITULO, BIENES, AJUSTE, MEDIODEPAGO, CAJAYBANCO, CONTACTO, NUMERO_DOCUMENTO, TELEFONO, DOMICILIO, LOCALIDAD, CONDIVA, IDVENDEDOR, Codigo_sucursal, LIMITECREDITO) VALUES
  ('1', NULL, 'ACTIVO', '', 0, 0, 1, 0, 0, '', 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '', 0),
  ('1.1', NULL, 'ACTIVO CORRIENTE', '', 0, 0, 1, 0, 0, '', 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '', 0),
  ('1.1.1', NULL, 'CAJA', '', 0, 0, 1, 0, 0, '', 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '', 0),
  ('1.1.1.001', NULL, 'CAJA CENTRAL', '', 0, 0, 0, 0, 0, '', 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '', 0),
  ('1.1.1.002', NULL, 'CAJA SUCURSAL NORTE', '', 0, 0, 0, 0, 0, '', 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '', 0),
  ('1.1.2', NULL, 'BANCOS', '', 0, 0, 1, 0, 0, '', 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '', 0),
  ('1.1.2.001', NULL, 'BANCO NACION CTA. CTE.', '', 0, 0, 0, 0, 0, '', 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '', 0),
  ('1.1.2.002', NULL, 'BANCO PROVINCIA CTA. CTE.', '', 0, 0, 0, 0, 0, '', 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '', 0),
  ('1.1.2.003', NULL, 'BANCO CIUDAD CTA. CTE.', '', 1, 0, 0, 0, 0, '', 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '', 0),
  ('1.1.3', NULL, 'DEUDORES POR VENTAS', '', 0, 0, 1, 0, 0, '', 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '', 0),
  ('1.1.4', NULL, 'CREDITOS FISCALES', '', 0, 0, 1, 0, 0, '', 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '', 0),
  ('1.1.4.001', NULL, 'IVA CREDITO FISCAL', '', 0, 0, 0, 0, 0, 'RI', 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '', 0),
  ('1.1.5', NULL, 'BIENES DE CAMBIO', '', 0, 0, 1, 0, 0, '', 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '', 0),
  ('1.1.5.001', NULL, 'MERCADERIAS', '', 0, 0, 0, 0, 0, '', 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '', 0),
  ('1.2', NULL, 'ACTIVO NO CORRIENTE', '', 0, 0, 1, 0, 0, '', 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '', 0),
  ('1.2.1.001', NULL, 'RODADOS', '', 0, 0, 0, 1, 0, '', 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '', 0),
  ('1.2.1.002', NULL, 'MUEBLES Y UTILES', '', 0, 0, 0, 1, 0, '', 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '', 0),
  ('2', NULL, 'PASIVO', '', 0, 0, 1, 0, 0, '', 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '', 0),
  ('2.1', NULL, 'PASIVO CORRIENTE', '', 0, 0, 1, 0, 0, '', 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '', 0),
  ('2.1.1', NULL, 'PROVEEDORES', '', 0, 0, 1, 0, 0, '', 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '', 0),
  ('2.1.2.001', NULL, 'IVA DEBITO FISCAL', '', 0, 0, 0, 0, 0, '', 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '', 0),
  ('2.1.5', NULL, 'VALORES DIFERIDOS', '', 0, 0, 1, 0, 0, '', 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '', 0),
  ('2.1.5.001', NULL, 'CHEQUES DIFERIDOS EMITIDOS', '', 0, 0, 0, 0, 0, '', 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '', 0),
  ('3', NULL, 'PATRIMONIO NETO', '', 0, 0, 1, 0, 0, '', 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '', 0),
  ('3.1.001', NULL, 'CAPITAL SOCIAL', '', 0, 0, 0, 0, 0, '', 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '', 0),
  ('3.1.002', NULL, 'RESULTADOS NO ASIGNADOS', '', 0, 0, 0, 0, 1, '', 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '', 0),
  ('4', NULL, 'RESULTADOS POSITIVOS', '', 0, 0, 1, 0, 0, '', 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '', 0),
  ('4.1.001', NULL, 'VENTAS DE MERCADERIAS', '', 0, 0, 0, 0, 0, '', 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '', 0),
  ('5', NULL, 'RESULTADOS NEGATIVOS', '', 0, 0, 1, 0, 0, '', 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '', 0),
  ('5.1.001', NULL, 'COSTO DE MERCADERIAS VENDIDAS', '', 0, 0, 0, 0, 0, '', 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '', 0),
  ('5.1.002', NULL, 'GASTOS GENERALES', '', 0, 0, 0, 0, 0, '', 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '', 0),
  ('5.1.003', NULL, 'SUELDOS Y JORNALES', '', 0, 0, 0, 0, 0, '', 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '', 0),
  ('5.1.004', NULL, 'GASTOS BANCARIOS', '', 0, 1, 0, 0, 0, '', 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '', 0),
  ('1.1.3.001', NULL, 'ALMACEN LA ESQUINA', 'CL', 0, 0, 0, 0, 0, '', 0, 'ROBERTO SOSA', '20-23456789-1', '0291-4551234', 'ALSINA 120', 'BAHIA BLANCA', '   1', '   1', '', 500000),
  ('1.1.3.002', NULL, 'SUPERMERCADO EL SOL', 'CL', 0, 0, 0, 0, 0, '', 0, 'ANA RUIZ', '30-70987654-3', '0291-4567890', 'ESTOMBA 845', 'BAHIA BLANCA', '   1', '   1', '', 500000),
  ('1.1.3.003', NULL, 'KIOSCO DON PEDRO', 'CL', 0, 0, 0, 0, 0, '', 0, 'PEDRO LOPEZ', '20-31234567-9', '0291-4223344', 'ZELARRAYAN 77', 'BAHIA BLANCA', '   5', '   2', '', 500000),
  ('1.1.3.004', NULL, 'DESPENSA LOS ANDES', 'CL', 0, 0, 0, 0, 0, '', 0, 'MARTA VEGA', '27-28765432-0', '0291-4889900', 'DON BOSCO 1500', 'BAHIA BLANCA', '   1', '   2', '', 500000),
  ('1.1.3.005', NULL, 'CONSUMIDOR FINAL', 'CL', 0, 0, 0, 0, 0, '', 0, '', '', '', '', 'BAHIA BLANCA', '   4', '   1', '', 500000),
  ('2.1.1.001', 'P0001', 'SOL DEL VALLE S.R.L.', 'PR', 0, 0, 0, 0, 0, '', 0, 'JORGE MENDEZ', '30-65432109-8', '011-43219876', 'RUTA 3 KM 690', 'TORNQUIST', '   1', NULL, '', 0),
  ('2.1.1.002', 'P0002', 'DISTRIBUIDORA LOS ALAMOS', 'PR', 0, 0, 0, 0, 0, '', 0, 'CLAUDIA RIOS', '30-61122334-5', '0291-4001122', 'PARQUE INDUSTRIAL', 'BAHIA BLANCA', '   1', NULL, '', 0),
  ('2.1.1.003', 'P0003', 'QUIMICA BRILLOSUR S.A.', 'PR', 0, 0, 0, 0, 0, '', 0, 'HECTOR PAZ', '30-69988776-1', '011-47770000', 'AV. CALCHAQUI 3000', 'QUILMES', '   1', NULL, '', 0);

INSERT INTO MA_CUENTASADIC (Codigo, EMAIL, WEB, OBSERVACIONES) VALUES
  ('1.1.3.002', 'compras@supersol.com.ar', '', 'Entrega por la mañana'),
  ('2.1.1.001', 'ventas@solvalle.com.ar', 'www.solvalle.com.ar', '');

INSERT INTO MA_CUENTAS_USUARIOS (GrupoUser, Cuenta) VALUES
  ('VENTAS', '1.1.3.001'),
  ('VENTAS', '1.1.3.002');

INSERT INTO MA_CUENTASSUC (CODIGO, SUCURSAL, DOMICILIO) VALUES
  ('1.1.3.002', '000001', 'ESTOMBA 845'),
  ('1.1.3.002', '000002', 'CASTELLI 300');

INSERT INTO MA_CUENTAS_AUTOCPTES (CUENTA, SUCURSALCUENTA, TC) VALUES
  ('1.1.3.002', '000001', '  FC');

INSERT INTO MA_CUENTAS_SALDOS (CUENTA, IDVENDEDOR, SALDO) VALUES
  ('1.1.3.001', '   1', 0),
  ('1.1.3.002', '   1', 0);

INSERT INTO MA_CUENTAS_SERVICIOS (CODIGO, SERVICIO, IMPORTE) VALUES
  ('1.1.3.002', 'ENTREGA SEMANAL', 2500);

INSERT INTO MA_CUENTASCCOSTO (CODIGO, CCOSTO) VALUES
  ('5.1.002', '   1'),
  ('5.1.003', '   2');

INSERT INTO MA_CUENTASCCOSTO_UNEG (CODIGO, CCOSTO, UNEGOCIO) VALUES
  ('5.1.002', '   1', '   1');

INSERT INTO MA_CUENTAS_CCDIST (CODIGO, CCOSTO, PORCENTAJE) VALUES
  ('5.1.002', '   1', 60),
  ('5.1.002', '   2', 40);

INSERT INTO MA_CLAVEPIN (CUENTA, MOTIVO, FECHASOLICITUD, USUARIO) VALUES
  ('1.1.3.003', 'LIMITE DE CREDITO', '2026-11-20 09:30:00', 'ADMIN');

INSERT INTO MA_CONTACTOS (Nombre_y_Apellido, Razon_Social, Codigo, Domicilio, Localidad, Telefono) VALUES
  ('ROBERTO SOSA', 'ALMACEN LA ESQUINA', '1.1.3.001', 'ALSINA 120', 'BAHIA BLANCA', '0291-4551234'),
  ('ANA RUIZ', 'SUPERMERCADO EL SOL', '1.1.3.002', 'ESTOMBA 845', 'BAHIA BLANCA', '0291-4567890');

INSERT INTO MA_CONTACTOS_CUENTAS (IDCONTACTO, CUENTA) VALUES
  (1, '1.1.3.001'),
  (2, '1.1.3.002');

INSERT INTO MA_CALENDARIO (FECHA, FERIADO, DESCRIPCION) VALUES
  ('2026-12-08 00:00:00', 1, 'INMACULADA CONCEPCION'),
  ('2026-12-25 00:00:00', 1, 'NAVIDAD');

INSERT INTO MA_POSICIONES (IDPOSICION, DESCRIPCION) VALUES
  ('8418.10.00', 'HELADERAS'),
  ('2202.10.00', 'AGUAS Y GASEOSAS');

INSERT INTO MA_BIENES (CODIGO, DESCRIPCION, CUENTA, FECHAALTA, VALORORIGEN) VALUES
  (1, 'CAMION FORD CARGO', '1.2.1.001', '2020-06-15 00:00:00', 18000000),
  (2, 'ESTANTERIAS DEPOSITO', '1.2.1.002', '2021-03-01 00:00:00', 2500000);

INSERT INTO MA_BIENES_novedades (CODIGO, ID, FECHA, DETALLE, IMPORTE) VALUES
  (1, 1, '2025-12-31 00:00:00', 'AMORTIZACION 2025', 3600000),
  (1, 2, '2026-06-30 00:00:00', 'REVALUO', 500000);

INSERT INTO MA_CASH_CONTROL (FECHA, DESCRIPCION) VALUES
  ('2026-12-01 00:00:00', 'FLUJO DE DICIEMBRE');

INSERT INTO [MA_CASH-DETALLE] (CUENTA, FECHA, DETALLE, IMPORTE) VALUES
  ('1.1.2.001', '2026-12-05 00:00:00', 'COBRANZA CLIENTES', 350000),
  ('1.1.2.001', '2026-12-10 00:00:00', 'PAGO PROVEEDORES', -120000);

INSERT INTO MA_CASH_PROYECTADO (CUENTA, FECHA, IMPORTE) VALUES
  ('1.1.2.001', '2026-12-31 00:00:00', 500000);

INSERT INTO MA_CASH_CTAS_PRINCIPALES (CUENTA, DESCRIPCION) VALUES
  ('1.1.2.001', 'BANCO NACION CTA. CTE.');

INSERT INTO [MA_CASH-GRUPO] (CODIGO_CASH, DESCRIPCION) VALUES
  ('   1', 'BANCOS');

INSERT INTO MA_DESTINATARIOS (Cliente, CODIGO, Sucursal, NOMBRE, Domicilio) VALUES
  ('0001', 'ABC             ', '000002', 'SUPERMERCADO EL SOL - CASTELLI', 'CASTELLI 300');

INSERT INTO MA_MODELOS (TIPO_REG, NOMBRE, SECUENCIA) VALUES
  ('MAIL', 'AVISO DE DEUDA', 1),
  ('MAIL', 'CONFIRMACION DE PEDIDO', 2);

INSERT INTO MA_CHOFERES (CODIGO, APELLIDO, NOMBRES) VALUES
  ('1', 'GARCIA', 'LUIS ALBERTO'),
  ('2', 'MORALES', 'RAUL');

INSERT INTO MA_VEHICULOS (PATENTE, TIPO_VEHICULO, MARCA, MODELO, TIPO) VALUES
  ('AB123CD', 'CAMION', 'FORD', 'CARGO 1722', 'PROPIO');

INSERT INTO VT_MP_PAGOS (CodigoOpcional, Descripcion) VALUES
  ('EF', 'EFECTIVO'),
  ('CH', 'CHEQUE'),
  ('TR', 'TRANSFERENCIA');

INSERT INTO V_MV_TROPA (FechaDte, Dte, IdTropa, Patente, Chofer, NroGuia, CuitVendedor) VALUES
  ('2026-11-28 00:00:00', 'DTE-000123', 1, 'AB123CD', 'LUIS ALBERTO GARCIA', 'G-4455', '20-12345678-3');

INSERT INTO V_MV_TROPA_STOCK (idTropa, categoria, secuencia, lado, kg, comprador, fecha, idPlanilla) VALUES
  (1, 'NOVILLO', 1, 'IZQ', 112.5, 'FRIGORIFICO SUR', '2026-11-29 00:00:00', 1),
  (1, 'NOVILLO', 2, 'DER', 110.8, 'FRIGORIFICO SUR', '2026-11-29 00:00:00', 1);

INSERT INTO v_mv_mutuales (NOMBRE, CUIT) VALUES
  ('MUTUAL DE EMPLEADOS DE COMERCIO', '30-50001111-2');

INSERT INTO VT_MAPINFO_CALLES (STREET, LOCALIDAD) VALUES
  ('ALSINA', 'BAHIA BLANCA'),
  ('ESTOMBA', 'BAHIA BLANCA'),
  ('ZELARRAYAN', 'BAHIA BLANCA');

INSERT INTO MAPINFO_LOCALIDADES (LOCALIDAD, PARTIDO, Cod_postal) VALUES
  ('BAHIA BLANCA', 'BAHIA BLANCA', '8000'),
  ('TORNQUIST', 'TORNQUIST', '8160');

INSERT INTO V_MA_EMAIL (Evento, ASUNTO, DESTINATARIOS, CUERPO) VALUES
  ('FACTURA', 'Su factura', '', 'Adjuntamos su comprobante.');

INSERT INTO P_MA_CLIENTES (IDCLIENTE, RAZON_SOCIAL, CUIT) VALUES
  (1, 'DISTRIBUIDORA DEL SUR S.A.', '30-71234567-8');

INSERT INTO P_MA_EMPRESAS (IDEmpresa, NombreEmpresa, CUIT) VALUES
  (1, 'DISTRIBUIDORA DEL SUR S.A.', '30-71234567-8');

INSERT INTO P_SINDICATOS (IdSindicato, Descripcion) VALUES
  ('   1', 'EMPLEADOS DE COMERCIO');

INSERT INTO P_TA_Funciones (IDFunciones, DESCRIPCION) VALUES
  ('   1', 'VENDEDOR'),
  ('   2', 'ADMINISTRATIVO');

INSERT INTO P_TA_NIVELESTUDIO (IDNIVELESTUDIO, Descripcion) VALUES
  ('   1', 'SECUNDARIO'),
  ('   2', 'UNIVERSITARIO');

INSERT INTO P_TA_CONOCIMIENTOS (IDCONOCIMIENTO, Descripcion) VALUES
  ('   1', 'COMPUTACION'),
  ('   2', 'IDIOMAS');

INSERT INTO P_TA_Categorizacion (IDCategorizacion, Descripcion) VALUES
  ('   1', 'CATEGORIA A'),
  ('   2', 'CATEGORIA B');

INSERT INTO P_TA_CentroMedico (IDCentroMedico, Descripcion) VALUES
  ('   1', 'CLINICA DEL SUR');

INSERT INTO P_TA_FormasDePago (IDFormasDePago, Descripcion) VALUES
  ('   1', 'DEPOSITO BANCARIO'),
  ('   2', 'EFECTIVO');

INSERT INTO P_TA_ZONARESIDENCIA (IDZONARESIDENCIA, Descripcion) VALUES
  ('   1', 'CENTRO'),
  ('   2', 'NORTE');

INSERT INTO P_TA_ObraSocial (IDObraSocial, Descripcion) VALUES
  ('   1', 'OSECAC');

INSERT INTO P_TA_MotivoEgreso (IDMotivoEgreso, Descripcion) VALUES
  ('   1', 'RENUNCIA'),
  ('   2', 'JUBILACION');

INSERT INTO P_TA_Grupos (IDGrupo, Descripcion) VALUES
  ('   1', 'VENTAS'),
  ('   2', 'DEPOSITO');

INSERT INTO P_TA_EstadoBusqueda (IDEstadoBusqueda, Descripcion) VALUES
  ('   1', 'ABIERTA'),
  ('   2', 'CERRADA');

INSERT INTO P_TA_Areas (IDAreas, Descripcion) VALUES
  ('   1', 'ADMINISTRACION'),
  ('   2', 'LOGISTICA');

INSERT INTO P_TA_IDIOMAS (IDIDIOMA, Descripcion) VALUES
  ('   1', 'INGLES'),
  ('   2', 'PORTUGUES');

INSERT INTO P_TA_TITULOs (IDTITULO, Descripcion) VALUES
  ('   1', 'CONTADOR PUBLICO'),
  ('   2', 'TECNICO');

INSERT INTO P_TA_ESTADOPOSTULANTE (IDESTADOPOSTULANTE, Descripcion) VALUES
  ('   1', 'EN EVALUACION'),
  ('   2', 'DESCARTADO');

INSERT INTO P_TA_Parentesco (IDParentesco, Descripcion) VALUES
  ('   1', 'CONYUGE'),
  ('   2', 'HIJO/A');

INSERT INTO P_TA_EstadoCivil (IDEstadoCivil, Descripcion) VALUES
  ('   1', 'SOLTERO/A'),
  ('   2', 'CASADO/A');

INSERT INTO P_MA_LEGAJOS (IDEMPRESA, LEGAJO, APELLIDO, NOMBRE, FECHAINGRESO) VALUES
  (1, 101, 'PEREZ', 'JUAN', '2018-02-01 00:00:00'),
  (1, 102, 'GOMEZ', 'MARIA', '2019-07-15 00:00:00');

INSERT INTO P_MA_FAMILIAR (IDEMPRESA, LEGAJO, APELLIDO, NOMBRE, IDParentesco) VALUES
  (1, 101, 'PEREZ', 'SOFIA', '   2');

INSERT INTO P_MV_CTROLHORARIOS (IDEMPRESA, LEGAJO, FECHAOPERATIVA, ENTRADA, SALIDA) VALUES
  (1, 101, '2026-12-01 00:00:00', '08:00', '16:00');

INSERT INTO P_MV_LIQUIDACIONESCAB (EMPRESA, NRO_LiQ, LEGAJO, FECHA, NETO) VALUES
  (1, 202611, 101, '2026-11-30 00:00:00', 950000);

INSERT INTO P_MV_LIQUIDACIONES (EMPRESA, NRO_LiQ, LEGAJO, PRIORIDAD, CONCEPTO, IMPORTE) VALUES
  (1, 202611, 101, 1, 'BASICO', 1100000),
  (1, 202611, 101, 2, 'JUBILAC', -150000);

-- Artículos; los pesables guardan el código de balanza sin alinear. El 10 está suspendido.
INSERT INTO V_MA_ARTICULOS (IdArticulo, DesdeTrigger, CodigoBarra, CODIGOBARRA2, UMCB2, Descripcion, IdUnidad, idTipo, idRubro, IdFamilia, UsaSerie, UsaLote, Exento, Suspendido, Pesable, fhultimocosto, fhalta, Costo, Precio1, Precio2, TasaIVA, PuntoPedido, CuentaProveedor, CodigoArtProveedor, RutaImagen) VALUES
  ('                        1', 0, '            7790001000011', NULL, NULL, 'GASEOSA COLA 2,25 LT', '  UD', '   2', '   1', '010101', 0, 0, 0, 0, 0, '2026-10-01 09:00:00', '2026-01-15 09:00:00', 900, 1500, 1350, 21, 10, '2.1.1.001', '                  SV-0001', ''),
  ('                        2', 0, '            7790001000028', NULL, NULL, 'AGUA MINERAL SIN GAS 1,5 LT', '  UD', '   2', '   1', '010102', 0, 0, 0, 0, 0, '2026-10-01 09:00:00', '2026-01-15 09:00:00', 350, 650, 590, 21, 10, '2.1.1.001', '                  SV-0002', ''),
  ('                        3', 0, '            7790002000014', NULL, NULL, 'ARVEJAS EN LATA 350 G', '  UD', '   3', '   1', '0102', 0, 0, 0, 0, 0, '2026-10-01 09:00:00', '2026-01-15 09:00:00', 420, 780, 700, 21, 10, '2.1.1.002', '                  SV-0003', ''),
  ('                        4', 0, '            7790002000021', NULL, NULL, 'DURAZNO EN ALMIBAR 820 G', '  UD', '   3', '   1', '0102', 0, 0, 0, 0, 0, '2026-10-01 09:00:00', '2026-01-15 09:00:00', 1100, 1950, 1750, 21, 6, '2.1.1.002', '                  SV-0004', ''),
  ('                        5', 0, '            7790003000017', NULL, NULL, 'DETERGENTE LIMON 750 ML', '  UD', '   4', '   3', '0201', 0, 0, 0, 0, 0, '2026-10-01 09:00:00', '2026-01-15 09:00:00', 800, 1400, 1260, 21, 12, '2.1.1.003', '                  SV-0005', ''),
  ('                        6', 0, '            7790003000024', NULL, NULL, 'LAVANDINA 1 LT', '  UD', '   4', '   3', '0202', 0, 0, 0, 0, 0, '2026-10-01 09:00:00', '2026-01-15 09:00:00', 450, 820, 740, 21, 12, '2.1.1.003', '                  SV-0006', ''),
  ('                        7', 0, '2000007', NULL, NULL, 'QUESO CREMOSO', '  KG', '   1', '   2', '03', 0, 0, 0, 0, 1, '2026-10-01 09:00:00', '2026-01-15 09:00:00', 6500, 11000, 9900, 10.5, 5, '2.1.1.002', '                  SV-0007', ''),
  ('                        8', 0, '2000008', NULL, NULL, 'JAMON COCIDO', '  KG', '   1', '   2', '03', 0, 0, 0, 0, 1, '2026-10-01 09:00:00', '2026-01-15 09:00:00', 9000, 15500, 13900, 10.5, 5, '2.1.1.002', '                  SV-0008', ''),
  ('                        9', 0, '            7790004000010', NULL, NULL, 'YERBA MATE 1 KG', '  UD', '   3', '   1', '01', 0, 0, 0, 0, 0, '2026-10-01 09:00:00', '2026-01-15 09:00:00', 2800, 4600, 4150, 21, 0, '2.1.1.002', '                  SV-0009', ''),
  ('                       10', 0, '            7790004000027', NULL, NULL, 'ACEITE DE GIRASOL 900 ML', '  UD', '   1', '   1', '01', 0, 0, 0, 1, 0, '2026-10-01 09:00:00', '2026-01-15 09:00:00', 1600, 2700, 2430, 21, 10, '2.1.1.002', '                  SV-0010', ''),
  ('                      123', 0, '            7790004000034', '           17790004000034', '  CJ', 'ARROZ LARGO FINO 1 KG', '  UD', '   3', '   1', '01', 0, 0, 0, 0, 0, '2026-10-01 09:00:00', '2026-01-15 09:00:00', 950, 1650, 1490, 21, 8, '2.1.1.002', '                  SV-0123', '');

-- Stock por depósito: cubre sin punto de pedido, sobre, bajo e igual al punto de pedido.
INSERT INTO V_MA_STOCK (IdArticulo, IdDeposito, Stock) VALUES
  ('                        1', '   1', 20),
  ('                        1', '   2', 8),
  ('                        2', '   1', 3),
  ('                        3', '   1', 10),
  ('                        4', '   1', 14),
  ('                        4', '   2', 4),
  ('                        5', '   1', 30),
  ('                        6', '   1', 25),
  ('                        7', '   1', 12.5),
  ('                        8', '   1', 7.25),
  ('                        9', '   1', 5),
  ('                       10', '   1', 0),
  ('                      123', '   1', 40),
  ('                      123', '   2', 15);

INSERT INTO V_MA_PRECIOSCAB (IdLista, TIPOLISTA, Nombre) VALUES
  ('   1', 'V', 'LISTA GENERAL'),
  ('   2', 'V', 'LISTA MAYORISTA'),
  ('   3', 'C', 'COMPRAS A PROVEEDORES');

INSERT INTO V_MA_PRECIOS (IDLISTA, IdArticulo, TIPOLISTA, NOMBRE, DESDETRIGGER, descripcionarticulo, ConIVA, Costo, Utilidad, Precio, Precio1, Precio2, IDMONEDA, RUBRO, Idunidad, IDARTICULOPROVEEDOR) VALUES
  ('   1', '                        1', 'V', 'LISTA GENERAL', 0, 'GASEOSA COLA 2,25 LT', 1, 900, 66.6667, 900, 1500, 0, '   1', '   1', '  UD', NULL),
  ('   2', '                        1', 'V', 'LISTA MAYORISTA', 0, 'GASEOSA COLA 2,25 LT', 1, 900, 50, 900, 0, 1350, '   1', '   1', '  UD', NULL),
  ('   3', '                        1', 'C', 'COMPRAS A PROVEEDORES', 0, 'GASEOSA COLA 2,25 LT', 0, 900, 0, 900, 0, 0, '   1', '   1', '  UD', '                  SV-0001'),
  ('   1', '                        2', 'V', 'LISTA GENERAL', 0, 'AGUA MINERAL SIN GAS 1,5 LT', 1, 350, 85.7143, 350, 650, 0, '   1', '   1', '  UD', NULL),
  ('   2', '                        2', 'V', 'LISTA MAYORISTA', 0, 'AGUA MINERAL SIN GAS 1,5 LT', 1, 350, 68.5714, 350, 0, 590, '   1', '   1', '  UD', NULL),
  ('   3', '                        2', 'C', 'COMPRAS A PROVEEDORES', 0, 'AGUA MINERAL SIN GAS 1,5 LT', 0, 350, 0, 350, 0, 0, '   1', '   1', '  UD', '                  SV-0002'),
  ('   1', '                        3', 'V', 'LISTA GENERAL', 0, 'ARVEJAS EN LATA 350 G', 1, 420, 85.7143, 420, 780, 0, '   1', '   1', '  UD', NULL),
  ('   2', '                        3', 'V', 'LISTA MAYORISTA', 0, 'ARVEJAS EN LATA 350 G', 1, 420, 66.6667, 420, 0, 700, '   1', '   1', '  UD', NULL),
  ('   3', '                        3', 'C', 'COMPRAS A PROVEEDORES', 0, 'ARVEJAS EN LATA 350 G', 0, 420, 0, 420, 0, 0, '   1', '   1', '  UD', '                  SV-0003'),
  ('   1', '                        4', 'V', 'LISTA GENERAL', 0, 'DURAZNO EN ALMIBAR 820 G', 1, 1100, 77.2727, 1100, 1950, 0, '   1', '   1', '  UD', NULL),
  ('   2', '                        4', 'V', 'LISTA MAYORISTA', 0, 'DURAZNO EN ALMIBAR 820 G', 1, 1100, 59.0909, 1100, 0, 1750, '   1', '   1', '  UD', NULL),
  ('   3', '                        4', 'C', 'COMPRAS A PROVEEDORES', 0, 'DURAZNO EN ALMIBAR 820 G', 0, 1100, 0, 1100, 0, 0, '   1', '   1', '  UD', '                  SV-0004'),
  ('   1', '                        5', 'V', 'LISTA GENERAL', 0, 'DETERGENTE LIMON 750 ML', 1, 800, 75, 800, 1400, 0, '   1', '   3', '  UD', NULL),
  ('   2', '                        5', 'V', 'LISTA MAYORISTA', 0, 'DETERGENTE LIMON 750 ML', 1, 800, 57.5, 800, 0, 1260, '   1', '   3', '  UD', NULL),
  ('   3', '                        5', 'C', 'COMPRAS A PROVEEDORES', 0, 'DETERGENTE LIMON 750 ML', 0, 800, 0, 800, 0, 0, '   1', '   3', '  UD', '                  SV-0005'),
  ('   1', '                        6', 'V', 'LISTA GENERAL', 0, 'LAVANDINA 1 LT', 1, 450, 82.2222, 450, 820, 0, '   1', '   3', '  UD', NULL),
  ('   2', '                        6', 'V', 'LISTA MAYORISTA', 0, 'LAVANDINA 1 LT', 1, 450, 64.4444, 450, 0, 740, '   1', '   3', '  UD', NULL),
  ('   3', '                        6', 'C', 'COMPRAS A PROVEEDORES', 0, 'LAVANDINA 1 LT', 0, 450, 0, 450, 0, 0, '   1', '   3', '  UD', '                  SV-0006'),
  ('   1', '                        7', 'V', 'LISTA GENERAL', 0, 'QUESO CREMOSO', 1, 6500, 69.2308, 6500, 11000, 0, '   1', '   2', '  KG', NULL),
  ('   2', '                        7', 'V', 'LISTA MAYORISTA', 0, 'QUESO CREMOSO', 1, 6500, 52.3077, 6500, 0, 9900, '   1', '   2', '  KG', NULL),
  ('   3', '                        7', 'C', 'COMPRAS A PROVEEDORES', 0, 'QUESO CREMOSO', 0, 6500, 0, 6500, 0, 0, '   1', '   2', '  KG', '                  SV-0007'),
  ('   1', '                        8', 'V', 'LISTA GENERAL', 0, 'JAMON COCIDO', 1, 9000, 72.2222, 9000, 15500, 0, '   1', '   2', '  KG', NULL),
  ('   2', '                        8', 'V', 'LISTA MAYORISTA', 0, 'JAMON COCIDO', 1, 9000, 54.4444, 9000, 0, 13900, '   1', '   2', '  KG', NULL),
  ('   3', '                        8', 'C', 'COMPRAS A PROVEEDORES', 0, 'JAMON COCIDO', 0, 9000, 0, 9000, 0, 0, '   1', '   2', '  KG', '                  SV-0008'),
  ('   1', '                        9', 'V', 'LISTA GENERAL', 0, 'YERBA MATE 1 KG', 1, 2800, 64.2857, 2800, 4600, 0, '   1', '   1', '  UD', NULL),
  ('   2', '                        9', 'V', 'LISTA MAYORISTA', 0, 'YERBA MATE 1 KG', 1, 2800, 48.2143, 2800, 0, 4150, '   1', '   1', '  UD', NULL),
  ('   3', '                        9', 'C', 'COMPRAS A PROVEEDORES', 0, 'YERBA MATE 1 KG', 0, 2800, 0, 2800, 0, 0, '   1', '   1', '  UD', '                  SV-0009'),
  ('   1', '                       10', 'V', 'LISTA GENERAL', 0, 'ACEITE DE GIRASOL 900 ML', 1, 1600, 68.75, 1600, 2700, 0, '   1', '   1', '  UD', NULL),
  ('   2', '                       10', 'V', 'LISTA MAYORISTA', 0, 'ACEITE DE GIRASOL 900 ML', 1, 1600, 51.875, 1600, 0, 2430, '   1', '   1', '  UD', NULL),
  ('   3', '                       10', 'C', 'COMPRAS A PROVEEDORES', 0, 'ACEITE DE GIRASOL 900 ML', 0, 1600, 0, 1600, 0, 0, '   1', '   1', '  UD', '                  SV-0010'),
  ('   1', '                      123', 'V', 'LISTA GENERAL', 0, 'ARROZ LARGO FINO 1 KG', 1, 950, 73.6842, 950, 1650, 0, '   1', '   1', '  UD', NULL),
  ('   2', '                      123', 'V', 'LISTA MAYORISTA', 0, 'ARROZ LARGO FINO 1 KG', 1, 950, 56.8421, 950, 0, 1490, '   1', '   1', '  UD', NULL),
  ('   3', '                      123', 'C', 'COMPRAS A PROVEEDORES', 0, 'ARROZ LARGO FINO 1 KG', 0, 950, 0, 950, 0, 0, '   1', '   1', '  UD', '                  SV-0123');

INSERT INTO V_MA_Precios_Borrador (IDLISTA, IdArticulo, TIPOLISTA, Costo, Precio1, FECHA) VALUES
  ('   1', '                        1', 'V', 950, 1600, '2026-12-15 00:00:00');

INSERT INTO V_MV_PRECIOSHIS (FECHAHORA, IDARTICULO, USUARIO, IDLISTA, PRECIOANTERIOR, PRECIONUEVO) VALUES
  ('2026-10-01 09:00:00', '                        1', 'ADMIN', '   1', 1400, 1500);

-- Equivalencias: dos para todos los artículos (una como unidad de origen, otra de destino).
INSERT INTO S_TA_EQUIV (IdArticulo, IdUnidad, IDUNIDAD_EQUIV, Coeficiente, PARATODOS) VALUES
  ('                        2', '  PK', '  UD', 6, 1),
  ('                        5', '  UD', '  CJ', 0.0833, 1),
  ('                      123', '  CJ', '  UD', 10, 0);

INSERT INTO V_MA_INSUMOS (IDARTICULO, IDARTICULOINSUMO, CANTIDAD) VALUES
  ('                      123', '                        9', 0);

INSERT INTO V_MA_ARTCATREL (IDARTICULO, IDCATEGORIA) VALUES
  ('                        1', '   1'),
  ('                        4', '   1');

INSERT INTO V_MV_COTIZAR (IDARTICULO, COT_OBSERVACIONES, FECHA) VALUES
  ('                        4', 'PEDIR PRECIO POR PALLET', '2026-12-01 00:00:00');

INSERT INTO Aux_Articulos (IdArticulo, Descripcion) VALUES
  ('                        1', 'GASEOSA COLA 2,25 LT');

INSERT INTO V_MA_MANTENIMIENTOS (CODIGO, DESCRIPCION, CUENTA) VALUES
  ('                        1', 'SERVICE HELADERA', '1.1.3.002');

-- Comprobantes de venta de noviembre y diciembre de 2026.
INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA, CUENTA, NOMBRE, TELEFONO, UNEGOCIO, IDVENDEDOR, IDMOTIVOVTA, IDCOND_CPRA_VTA, IDLISTA, NETO, IVA, IMPORTE, ANULADO) VALUES
  ('  FC', 'A000100000125', 0, '2026-11-03 10:30:00', '1.1.3.001', 'ALMACEN LA ESQUINA', '0291-4551234', '   1', '   1', '   1', '   1', '   1', 61200, 12852, 74052, 0),
  ('  FC', 'A000100000126', 0, '2026-11-10 10:30:00', '1.1.3.002', 'SUPERMERCADO EL SOL', '0291-4567890', '   1', '   1', '   1', '   1', '   1', 101040, 21218.4, 122258.4, 0),
  ('  FC', 'B000100000045', 0, '2026-11-14 10:30:00', '1.1.3.003', 'KIOSCO DON PEDRO', '0291-4223344', '   1', '   2', '   1', '   1', '   1', 13920, 2923.2, 16843.2, 0),
  ('  FC', 'A000100000127', 0, '2026-11-21 10:30:00', '1.1.3.004', 'DESPENSA LOS ANDES', '0291-4889900', '   1', '   2', '   1', '   1', '   1', 89875, 18873.75, 108748.75, 0),
  ('  FC', 'B000100000046', 0, '2026-11-28 10:30:00', '1.1.3.005', 'CONSUMIDOR FINAL', '', '   1', '   1', '   1', '   1', '   1', 14150, 2971.5, 17121.5, 0),
  ('  FC', 'A000100000128', 0, '2026-12-02 10:30:00', '1.1.3.001', 'ALMACEN LA ESQUINA', '0291-4551234', '   1', '   1', '   1', '   1', '   1', 52800, 11088, 63888, 0),
  ('  FC', 'A000200000129', 0, '2026-12-05 10:30:00', '1.1.3.002', 'SUPERMERCADO EL SOL', '0291-4567890', '   2', '   2', '   1', '   1', '   1', 83880, 17614.8, 101494.8, 0),
  ('  NC', 'A000100000012', 0, '2026-12-07 10:30:00', '1.1.3.002', 'SUPERMERCADO EL SOL', '0291-4567890', '   1', '   2', '   1', '   1', '   1', 3900, 819, 4719, 0),
  ('  FC', 'B000100000047', 0, '2026-12-09 10:30:00', '1.1.3.003', 'KIOSCO DON PEDRO', '0291-4223344', '   1', '   2', '   1', '   1', '   1', 27760, 5829.6, 33589.6, 0),
  ('  FC', 'A000100000130', 0, '2026-12-12 10:30:00', '1.1.3.004', 'DESPENSA LOS ANDES', '0291-4889900', '   1', '   1', '   1', '   1', '   1', 45250, 9502.5, 54752.5, 0);

INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SECUENCIA, IDARTICULO, FECHA, IDDEPOSITO, CANTIDAD, PRECIO, IMPORTE) VALUES
  ('  FC', 'A000100000125', 0, 1, '                        1', '2026-11-03 00:00:00', '   1', 12, 1500, 18000),
  ('  FC', 'A000100000125', 0, 2, '                        2', '2026-11-03 00:00:00', '   1', 24, 650, 15600),
  ('  FC', 'A000100000125', 0, 3, '                        9', '2026-11-03 00:00:00', '   1', 6, 4600, 27600),
  ('  FC', 'A000100000126', 0, 1, '                        3', '2026-11-10 00:00:00', '   1', 48, 780, 37440),
  ('  FC', 'A000100000126', 0, 2, '                        4', '2026-11-10 00:00:00', '   1', 24, 1950, 46800),
  ('  FC', 'A000100000126', 0, 3, '                        5', '2026-11-10 00:00:00', '   1', 12, 1400, 16800),
  ('  FC', 'B000100000045', 0, 1, '                        1', '2026-11-14 00:00:00', '   1', 6, 1500, 9000),
  ('  FC', 'B000100000045', 0, 2, '                        6', '2026-11-14 00:00:00', '   1', 6, 820, 4920),
  ('  FC', 'A000100000127', 0, 1, '                        7', '2026-11-21 00:00:00', '   1', 3.5, 11000, 38500),
  ('  FC', 'A000100000127', 0, 2, '                        8', '2026-11-21 00:00:00', '   1', 2.25, 15500, 34875),
  ('  FC', 'A000100000127', 0, 3, '                      123', '2026-11-21 00:00:00', '   1', 10, 1650, 16500),
  ('  FC', 'B000100000046', 0, 1, '                        9', '2026-11-28 00:00:00', '   1', 2, 4600, 9200),
  ('  FC', 'B000100000046', 0, 2, '                      123', '2026-11-28 00:00:00', '   1', 3, 1650, 4950),
  ('  FC', 'A000100000128', 0, 1, '                        1', '2026-12-02 00:00:00', '   1', 24, 1500, 36000),
  ('  FC', 'A000100000128', 0, 2, '                        5', '2026-12-02 00:00:00', '   1', 12, 1400, 16800),
  ('  FC', 'A000200000129', 0, 1, '                        2', '2026-12-05 00:00:00', '   2', 48, 650, 31200),
  ('  FC', 'A000200000129', 0, 2, '                        6', '2026-12-05 00:00:00', '   2', 24, 820, 19680),
  ('  FC', 'A000200000129', 0, 3, '                      123', '2026-12-05 00:00:00', '   2', 20, 1650, 33000),
  ('  NC', 'A000100000012', 0, 1, '                        4', '2026-12-07 00:00:00', '   1', 2, 1950, 3900),
  ('  FC', 'B000100000047', 0, 1, '                        9', '2026-12-09 00:00:00', '   1', 4, 4600, 18400),
  ('  FC', 'B000100000047', 0, 2, '                        3', '2026-12-09 00:00:00', '   1', 12, 780, 9360),
  ('  FC', 'A000100000130', 0, 1, '                        7', '2026-12-12 00:00:00', '   1', 2, 11000, 22000),
  ('  FC', 'A000100000130', 0, 2, '                        8', '2026-12-12 00:00:00', '   1', 1.5, 15500, 23250);

INSERT INTO V_MV_STATUS (TC, IDCOMPROBANTE, IDTAREA, FECHAHORA, CodigoEstado, USUARIO) VALUES
  ('  FC', 'A000100000128', '   1', '2026-12-02 11:00:00', '   2', 'ADMIN');

INSERT INTO V_MV_CPTE_ELECTRONICOS (TC, IDCOMPROBANTE, IDREQUERIMIENTO, CAE, VENCIMIENTO_CAE) VALUES
  ('  FC', 'A000100000130', '1', '76123456789012', '2026-12-22 00:00:00');

INSERT INTO V_MV_CPTE_OBSERV (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SECUENCIA, OBSERVACION) VALUES
  ('  FC', 'A000100000126', 0, 1, 'ENTREGAR EN DEPOSITO TRASERO');

INSERT INTO V_MV_CPTEDOC (TC, IDCOMPROBANTE, IDCOMPLEMENTO, DOCUMENTO) VALUES
  ('  FC', 'A000100000126', 0, 'REMITO 0001-00000310');

INSERT INTO V_MV_CPTEENCOMISION (TC, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTA, IMPORTE) VALUES
  ('  FC', 'A000100000127', 0, '1.1.3.004', 1500);

INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDARTICULO, SECUENCIA, CANTIDAD) VALUES
  ('  FC', 'A000100000127', 0, '                      123', 1, 10);

INSERT INTO V_MV_CPTETAREAS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDTAREA, SECUENCIA, HORAS) VALUES
  ('  FC', 'A000100000127', 0, '   1', 1, 2);

INSERT INTO V_MV_CPTETERCEROS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTA, DETALLE, IMPORTE) VALUES
  ('  FC', 'A000100000127', 0, '2.1.1.002', 'FLETE A CARGO DE TERCEROS', 3000);

INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, CUENTA, FECHA, IMPORTE) VALUES
  (' FCC', 'A000300004521', '2.1.1.001', '2026-11-05 00:00:00', 96800);

INSERT INTO C_MV_CPTE_OBSERV (TC, IDCOMPROBANTE, CUENTA, TIPO_OBS, OBSERVACION) VALUES
  (' FCC', 'A000300004521', '2.1.1.001', 'GRAL', 'MERCADERIA RECIBIDA CONFORME');

INSERT INTO C_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, CUENTA, IDARTICULO, CANTIDAD) VALUES
  (' FCC', 'A000300004521', '2.1.1.001', '                        1', 48);

INSERT INTO C_MV_CPTETAREAS (TC, IDCOMPROBANTE, CUENTA, IDTAREA, HORAS) VALUES
  (' FCC', 'A000300004521', '2.1.1.001', '   1', 1);

INSERT INTO V_MV_COMANDA (COMANDA, IDCOMPROBANTE, IDCOMPROBANTEG, FECHA) VALUES
  (1, 'B000100000046', 'B000100000046', '2026-11-28 12:00:00');

INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES
  ('05/12/2026 10:15:00', '                        2', 'AGUA MINERAL SIN GAS 1,5 LT', 'OPERADOR');

-- Acumulados mensuales y diarios de las ventas de arriba.
INSERT INTO AC_VENTASMES (UNEGOCIO, FECHA, IDARTICULO, CANTIDAD, IMPORTE, COSTO) VALUES
  ('   1', '2026-11-01 00:00:00', '                        1', 18, 27000, 16200),
  ('   1', '2026-11-01 00:00:00', '                        2', 24, 15600, 8400),
  ('   1', '2026-11-01 00:00:00', '                        3', 48, 37440, 20160),
  ('   1', '2026-11-01 00:00:00', '                        4', 24, 46800, 26400),
  ('   1', '2026-11-01 00:00:00', '                        5', 12, 16800, 9600),
  ('   1', '2026-11-01 00:00:00', '                        6', 6, 4920, 2700),
  ('   1', '2026-11-01 00:00:00', '                        7', 3.5, 38500, 22750),
  ('   1', '2026-11-01 00:00:00', '                        8', 2.25, 34875, 20250),
  ('   1', '2026-11-01 00:00:00', '                        9', 8, 36800, 22400),
  ('   1', '2026-11-01 00:00:00', '                      123', 13, 21450, 12350),
  ('   1', '2026-12-01 00:00:00', '                        1', 24, 36000, 21600),
  ('   1', '2026-12-01 00:00:00', '                        3', 12, 9360, 5040),
  ('   1', '2026-12-01 00:00:00', '                        4', -2, -3900, -2200),
  ('   1', '2026-12-01 00:00:00', '                        5', 12, 16800, 9600),
  ('   1', '2026-12-01 00:00:00', '                        7', 2, 22000, 13000),
  ('   1', '2026-12-01 00:00:00', '                        8', 1.5, 23250, 13500),
  ('   1', '2026-12-01 00:00:00', '                        9', 4, 18400, 11200),
  ('   2', '2026-12-01 00:00:00', '                        2', 48, 31200, 16800),
  ('   2', '2026-12-01 00:00:00', '                        6', 24, 19680, 10800),
  ('   2', '2026-12-01 00:00:00', '                      123', 20, 33000, 19000);

INSERT INTO AC_VENTASDIARIA (UNEGOCIO, FECHA, IDARTICULO, CANTIDAD, IMPORTE, COSTO) VALUES
  ('   1', '2026-11-03 00:00:00', '                        1', 12, 18000, 10800),
  ('   1', '2026-11-03 00:00:00', '                        2', 24, 15600, 8400),
  ('   1', '2026-11-03 00:00:00', '                        9', 6, 27600, 16800),
  ('   1', '2026-11-10 00:00:00', '                        3', 48, 37440, 20160),
  ('   1', '2026-11-10 00:00:00', '                        4', 24, 46800, 26400),
  ('   1', '2026-11-10 00:00:00', '                        5', 12, 16800, 9600),
  ('   1', '2026-11-14 00:00:00', '                        1', 6, 9000, 5400),
  ('   1', '2026-11-14 00:00:00', '                        6', 6, 4920, 2700),
  ('   1', '2026-11-21 00:00:00', '                        7', 3.5, 38500, 22750),
  ('   1', '2026-11-21 00:00:00', '                        8', 2.25, 34875, 20250),
  ('   1', '2026-11-21 00:00:00', '                      123', 10, 16500, 9500),
  ('   1', '2026-11-28 00:00:00', '                        9', 2, 9200, 5600),
  ('   1', '2026-11-28 00:00:00', '                      123', 3, 4950, 2850),
  ('   1', '2026-12-02 00:00:00', '                        1', 24, 36000, 21600),
  ('   1', '2026-12-02 00:00:00', '                        5', 12, 16800, 9600),
  ('   1', '2026-12-07 00:00:00', '                        4', -2, -3900, -2200),
  ('   1', '2026-12-09 00:00:00', '                        3', 12, 9360, 5040),
  ('   1', '2026-12-09 00:00:00', '                        9', 4, 18400, 11200),
  ('   1', '2026-12-12 00:00:00', '                        7', 2, 22000, 13000),
  ('   1', '2026-12-12 00:00:00', '                        8', 1.5, 23250, 13500),
  ('   2', '2026-12-05 00:00:00', '                        2', 48, 31200, 16800),
  ('   2', '2026-12-05 00:00:00', '                        6', 24, 19680, 10800),
  ('   2', '2026-12-05 00:00:00', '                      123', 20, 33000, 19000);

INSERT INTO AC_COMPRASMES (UNEGOCIO, FECHA, IDARTICULO, CANTIDAD, IMPORTE) VALUES
  ('   1', '2026-11-01 00:00:00', '                        1', 48, 43200),
  ('   1', '2026-11-01 00:00:00', '                        2', 48, 16800);

INSERT INTO MV_EJERCICIOS (PERIODO, DESCRIPCION, [Fecha DESDE], [Fecha Hasta], Cerrado, Cancelacion, Cierre) VALUES
  (2025, 'EJERCICIO 2025', '2025-01-01 00:00:00', '2025-12-31 00:00:00', 1, 1, 1),
  (2026, 'EJERCICIO 2026', '2026-01-01 00:00:00', '2026-12-31 00:00:00', 0, 0, 0);

-- Asientos: una venta, una compra con dos renglones al debe y tres al haber, y un asiento de diario.
INSERT INTO MV_ASIENTOS (PERIODO, MES_OPERATIVO, [NUMERO ASIENTO], SECUENCIA, TIPO_REG, FECHA, TC, SUCURSAL, NUMERO, LETRA, CUENTA, CABCUENTA, CABIMPORTE, [DEBE-HABER], IMPORTE, DETALLE, ESRESUMEN, ESAJUSTE, AJUSTE_HASTA, UNEGOCIO) VALUES
  (2026, 11, 1, 1, 'VTA', '2026-11-03 00:00:00', '  FC', '0001', '00000125', 'A', '1.1.3.001', '1.1.3.001', 74052, 'D', 74052, 'FACTURA A 0001-00000125', 0, 0, NULL, '   1'),
  (2026, 11, 1, 2, 'VTA', '2026-11-03 00:00:00', '  FC', '0001', '00000125', 'A', '4.1.001', '1.1.3.001', 74052, 'H', 61200, 'FACTURA A 0001-00000125', 0, 0, NULL, '   1'),
  (2026, 11, 1, 3, 'VTA', '2026-11-03 00:00:00', '  FC', '0001', '00000125', 'A', '2.1.2.001', '1.1.3.001', 74052, 'H', 12852, 'FACTURA A 0001-00000125', 0, 0, NULL, '   1'),
  (2026, 11, 2, 1, 'CPR', '2026-11-05 00:00:00', ' FCC', '0003', '00004521', 'A', '1.1.5.001', '2.1.1.001', 96800, 'D', 80000, 'COMPRA SOL DEL VALLE', 0, 0, NULL, '   1'),
  (2026, 11, 2, 2, 'CPR', '2026-11-05 00:00:00', ' FCC', '0003', '00004521', 'A', '1.1.4.001', '2.1.1.001', 96800, 'D', 16800, 'COMPRA SOL DEL VALLE', 0, 0, NULL, '   1'),
  (2026, 11, 2, 3, 'CPR', '2026-11-05 00:00:00', ' FCC', '0003', '00004521', 'A', '2.1.1.001', '2.1.1.001', 96800, 'H', 90000, 'COMPRA SOL DEL VALLE', 0, 0, NULL, '   1'),
  (2026, 11, 2, 4, 'CPR', '2026-11-05 00:00:00', ' FCC', '0003', '00004521', 'A', '1.1.1.001', '2.1.1.001', 96800, 'H', 5000, 'COMPRA SOL DEL VALLE', 0, 0, NULL, '   1'),
  (2026, 11, 2, 5, 'CPR', '2026-11-05 00:00:00', ' FCC', '0003', '00004521', 'A', '1.1.2.001', '2.1.1.001', 96800, 'H', 1800, 'COMPRA SOL DEL VALLE', 0, 0, NULL, '   1'),
  (2026, 12, 1, 1, '', '2026-12-10 00:00:00', '', '', '', '', '5.1.002', '', 15000, 'D', 15000, 'GASTOS DE LIMPIEZA DEL LOCAL', 0, 0, NULL, '   1'),
  (2026, 12, 1, 2, '', '2026-12-10 00:00:00', '', '', '', '', '1.1.1.001', '', 15000, 'H', 15000, 'GASTOS DE LIMPIEZA DEL LOCAL', 0, 0, NULL, '   1');

INSERT INTO MV_CONTROL_AS_RES (SUBDIARIO, PERIODO, ID, Fecha_Desde, Fecha_Hasta, Anulado) VALUES
  ('VTA', 2026, 1, '2026-11-01 00:00:00', '2026-11-30 00:00:00', 0);

INSERT INTO MV_ASIENTOSCCOSTO (PERIODO, MES_OPERATIVO, [NUMERO ASIENTO], CUENTA, SECUENCIA, CCOSTO, TIPO_REG, IMPORTE) VALUES
  (2026, 12, 1, '5.1.002', 1, '   1', '', 15000);

INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, IDCOMPROBANTE_ORIGEN, IDCOMPROBANTE_PRINT, IMPORTE) VALUES
  ('1.1.3.002', '  NC', '0001', '00000012', 'A', '  FC', 'A000100000126', '0001-00000126A', 3900);

-- Acumulados diarios por cuenta de los asientos de arriba.
INSERT INTO AC_CUENTASDIARIO (CUENTA, FECHA, DEBE, HABER) VALUES
  ('1.1.1.001', '2026-11-05 00:00:00', 0, 5000),
  ('1.1.1.001', '2026-12-10 00:00:00', 0, 15000),
  ('1.1.2.001', '2026-11-05 00:00:00', 0, 1800),
  ('1.1.3.001', '2026-11-03 00:00:00', 74052, 0),
  ('1.1.4.001', '2026-11-05 00:00:00', 16800, 0),
  ('1.1.5.001', '2026-11-05 00:00:00', 80000, 0),
  ('2.1.1.001', '2026-11-05 00:00:00', 0, 90000),
  ('2.1.2.001', '2026-11-03 00:00:00', 0, 12852),
  ('4.1.001', '2026-11-03 00:00:00', 0, 61200),
  ('5.1.002', '2026-12-10 00:00:00', 15000, 0);

INSERT INTO AC_CUENTASDIARIO_CCOSTO (CUENTA, CCOSTO, FECHA, DEBE, HABER) VALUES
  ('5.1.002', '   1', '2026-12-10 00:00:00', 15000, 0);

INSERT INTO TA_RANGOS_DATOS_ADIC ([CUENTA-DESDE], [CUENTA-HASTA], DESCRIPCION, Vista, PideVencimiento) VALUES
  ('1.1.3', '1.1.3.999', 'DEUDORES POR VENTAS', 'VT_CLIENTES', 1),
  ('2.1.1', '2.1.1.999', 'PROVEEDORES', 'VT_PROVEEDORES', 1),
  ('1.1.2', '1.1.2.999', 'BANCOS', '', 0);

INSERT INTO TA_VISTAS (NOMBRE, Campo, TipoVista) VALUES
  ('VT_CLIENTES', 'Codigo', 'CL'),
  ('VT_PROVEEDORES', 'Codigo', 'PR');

-- Lector de ajustes del control de búsqueda de códigos: a lo sumo una fila con Valor y ValorAux.
INSERT INTO dervola_procedimientos (NOMBRE, SENTENCIA) VALUES
  ('sp1_getCfg', 'SELECT TOP 1 VALOR AS Valor, VALORAUX AS ValorAux FROM TA_CONFIGURACION WHERE CLAVE = @Campo ORDER BY CASE WHEN GRUPO = ''DATOS'' THEN 0 ELSE 1 END');

-- Consultas guardadas: árbol por niveles de 2, 2 y 3 dígitos (PN_NIVEL1..3).
-- Las líneas con "<P>" son parámetros: sin valor, el motor las quita antes de ejecutar.
INSERT INTO V_TA_SCRIPT (ID, CLAVE, GRUPO, DESCRIPCION, MARCA, sql, Tabla, rutaArchivo, AlMenu, CamposTotaliza, CamposGrupo, CamposOrdenar) VALUES
  (1, '01', 'Ventas', 'Comprobantes de venta', 'CL', 'SELECT [Fecha], [Cod], [Comprobante], [Cliente], [Importe]' || char(13) || char(10) || 'FROM VT_VENTAS with(nolock)  order by Fecha ', 'VT_VENTAS', NULL, 0, 'Importe ', '', 'Fecha '),
  (2, '0101', 'Ventas por cliente', 'Un cliente desde una fecha', 'CL', 'SELECT [Fecha], [Cod], [Comprobante], [Codigo], [Cliente], [Importe]' || char(13) || char(10) || 'FROM VT_VENTAS with(nolock)' || char(13) || char(10) || 'WHERE 1 = 1' || char(13) || char(10) || ' AND Fecha >= ''<P>''' || char(13) || char(10) || ' AND Codigo = ''<P>''' || char(13) || char(10) || '  order by Fecha ', 'VT_VENTAS', NULL, 0, 'Importe ', '', 'Fecha '),
  (3, '0101001', 'Detalle por articulo', 'Renglones vendidos por rubro', 'CL', 'SELECT [Fecha], [Rubro], [Articulo], [Cantidad], [Importe]' || char(13) || char(10) || 'FROM VTP_VENTASRUBRO  order by Rubro , Articulo ', 'VTP_VENTASRUBRO', NULL, 0, 'Cantidad , Importe ', 'Rubro ', 'Rubro , Articulo '),
  (4, '0102', 'Ventas por vendedor', 'Total vendido por vendedor', 'CL', 'SELECT Vendedor, COUNT(*) AS Comprobantes, SUM(Importe) AS Total' || char(13) || char(10) || 'FROM VT_VENTAS with(nolock)' || char(13) || char(10) || 'GROUP BY Vendedor' || char(13) || char(10) || 'ORDER BY Vendedor', 'VT_VENTAS', NULL, 0, '', '', ''),
  (5, '0103', 'Ventas mensuales', 'Acumulado mensual por articulo', 'CL', 'SELECT FECHA, IDARTICULO, CANTIDAD, IMPORTE, COSTO' || char(13) || char(10) || 'FROM AC_VENTASMES with(nolock)' || char(13) || char(10) || 'WHERE 1 = 1' || char(13) || char(10) || ' AND UNEGOCIO = ''<P>''' || char(13) || char(10) || 'ORDER BY FECHA, IDARTICULO', 'AC_VENTASMES', NULL, 0, '', '', ''),
  (6, '02', 'Articulos', 'Activos con precio de lista', 'CL', 'SELECT IdArticulo, Descripcion, Costo, Precio1, Precio2' || char(13) || char(10) || 'FROM V_MA_ARTICULOS with(nolock)' || char(13) || char(10) || 'WHERE Suspendido = 0' || char(13) || char(10) || 'ORDER BY Descripcion', 'V_MA_ARTICULOS', NULL, 0, '', '', ''),
  (7, '0201', 'Stock por deposito', 'Stock de un deposito', 'CL', 'SELECT [IDARTICULO], [DESCRIPCION], [Deposito], [Stock], [PuntoPedido]' || char(13) || char(10) || 'FROM STK_MA_ARTICULOS with(nolock)' || char(13) || char(10) || 'WHERE 1 = 1' || char(13) || char(10) || ' AND Deposito = ''<P>''' || char(13) || char(10) || '  order by DESCRIPCION ', 'STK_MA_ARTICULOS', NULL, 0, '', '', 'DESCRIPCION '),
  (8, '0202', 'Bajo punto de pedido', 'Stock bajo el punto de pedido', 'CL', 'SELECT IDARTICULO, DESCRIPCION, Deposito, Stock, PuntoPedido' || char(13) || char(10) || 'FROM STK_MA_ARTICULOS with(nolock)' || char(13) || char(10) || 'WHERE Stock < PuntoPedido' || char(13) || char(10) || 'ORDER BY Deposito, DESCRIPCION', 'STK_MA_ARTICULOS', NULL, 0, '', '', ''),
  (9, '0203', 'Los cinco mas caros', 'Mayor precio de lista', 'CL', 'SELECT TOP 5 IdArticulo, Descripcion, Precio1' || char(13) || char(10) || 'FROM V_MA_ARTICULOS with(nolock)' || char(13) || char(10) || 'ORDER BY Precio1 DESC', 'V_MA_ARTICULOS', NULL, 0, '', '', ''),
  (10, '03', 'Contabilidad', 'Renglones de asientos', 'CL', 'SELECT PERIODO, MES_OPERATIVO, [NUMERO ASIENTO], FECHA, CUENTA, [DEBE-HABER], IMPORTE, DETALLE' || char(13) || char(10) || 'FROM MV_ASIENTOS with(nolock)' || char(13) || char(10) || 'WHERE PERIODO = 2026' || char(13) || char(10) || 'ORDER BY MES_OPERATIVO, [NUMERO ASIENTO], SECUENCIA', 'MV_ASIENTOS', NULL, 0, '', '', ''),
  (11, '0301', 'Sumas y saldos', 'Debe, haber y saldo por cuenta', 'CL', 'SELECT CUENTA,' || char(13) || char(10) || ' SUM(CASE WHEN [DEBE-HABER] = ''D'' THEN IMPORTE ELSE 0 END) AS Debe,' || char(13) || char(10) || ' SUM(CASE WHEN [DEBE-HABER] = ''H'' THEN IMPORTE ELSE 0 END) AS Haber' || char(13) || char(10) || 'FROM MV_ASIENTOS with(nolock)' || char(13) || char(10) || 'GROUP BY CUENTA' || char(13) || char(10) || 'ORDER BY CUENTA', 'MV_ASIENTOS', NULL, 0, '', '', ''),
  (12, '04', 'Clientes activos', 'Clientes no dados de baja', 'CL', 'SELECT [Codigo], [Razon_Social], [Telefono], [Localidad]' || char(13) || char(10) || 'FROM VT_CLIENTES with(nolock)' || char(13) || char(10) || 'WHERE Dada_De_Baja = 0' || char(13) || char(10) || 'ORDER BY Razon_Social', 'VT_CLIENTES', NULL, 1, '', '', '');

INSERT INTO V_TA_SCRIPT_CFG (IDSCRIPT, CAMPOSEL, EsParametro, TABLACONSULTA, CampoRetorno) VALUES
  (1, 'Fecha', 0, '', ''),
  (1, 'Cod', 0, '', ''),
  (1, 'Comprobante', 0, '', ''),
  (1, 'Cliente', 0, '', ''),
  (1, 'Importe', 0, '', ''),
  (2, 'Fecha', 1, 'FECHA', ''),
  (2, 'Cod', 0, '', ''),
  (2, 'Comprobante', 0, '', ''),
  (2, 'Codigo', 1, 'VT_CLIENTES', 'Codigo'),
  (2, 'Cliente', 0, '', ''),
  (2, 'Importe', 0, '', ''),
  (3, 'Fecha', 0, '', ''),
  (3, 'Rubro', 0, '', ''),
  (3, 'Articulo', 0, '', ''),
  (3, 'Cantidad', 0, '', ''),
  (3, 'Importe', 0, '', ''),
  (5, 'FECHA', 0, '', ''),
  (5, 'IDARTICULO', 0, '', ''),
  (5, 'CANTIDAD', 0, '', ''),
  (5, 'IMPORTE', 0, '', ''),
  (5, 'COSTO', 0, '', ''),
  (5, 'UNEGOCIO', 1, 'V_TA_UNIDADNEGOCIO', 'CODIGO'),
  (7, 'IDARTICULO', 0, '', ''),
  (7, 'DESCRIPCION', 0, '', ''),
  (7, 'Deposito', 1, 'V_TA_DEPOSITO', 'IdDeposito'),
  (7, 'Stock', 0, '', ''),
  (7, 'PuntoPedido', 0, '', ''),
  (12, 'Codigo', 0, '', ''),
  (12, 'Razon_Social', 0, '', ''),
  (12, 'Telefono', 0, '', ''),
  (12, 'Localidad', 0, '', '');

INSERT INTO TA_CONFIG_FORM (FORMULARIO, USUARIO, TIPOOBJETO, NOMBRE, PROPIEDAD, DATAFIELD, VALOR) VALUES
  ('FrmArtAlta                                                                                          ', 'ADMIN                                             ', 'CheckBox                                          ', 'ChkBuscarImagen                                   ', 'Value                                             ', '1                                                 ', '0');

INSERT INTO TA_CONFIG_IMP_CPTE (tc, letra, usuario, IMPRESORA, COPIAS) VALUES
  ('  FC', 'A', 'ADMIN', 'PDF', 2);
